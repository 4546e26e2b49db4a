// The page's share in the canvas size: SDL sizes the canvas's drawing buffer as its CSS size
// times this ratio. The page sets Module.pixelRatio from the device's pixel ratio and its
// resolution setting (index.html); without it, the device's own ratio.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module.pixelRatio === 'number' && Module.pixelRatio > 0) return Module.pixelRatio;
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
