/*
 * Keeps a list of options with one chosen index, mirrors the choice in the caption, and builds the
 * popup list from scene objects each time it opens. A click on the control toggles between show()
 * and hide(); a click on an item closes the list and sets the value, and a click on the blocker
 * only closes it. Texts and images are parallel lists matched by index, and the value is clamped
 * whenever it is set.
 */
#include "engine/ui/Dropdown.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace sl {

void Dropdown::describe(Describer& d) {
    Selectable::describe(d);
    d.field("options", mTexts);
    d.field("optionImages", mImages);
    d.field("value", mValue, {0, 10000});
    d.field("captionText", captionText);
    d.field("captionImage", captionImage);
    d.field("itemHeight", itemHeight, {1, 10000, "px"});
    d.field("onValueChanged", onValueChanged);
    d.op("setValue", [this](int v) { setValue(v); });
    d.op("refreshShownValue", [this] { refreshShownValue(); });
}

void Dropdown::awake() {
    // Texts and images are described as separate fields and may differ in length, so the images
    // are fitted to the texts before anything is shown.
    mImages.resize(mTexts.size());
    mValue = clampIndex(mValue);
    refreshShownValue();
}

// The empty case is split off because std::clamp needs its low bound to be no greater than its
// high one, and with no options the high bound would be -1.
int Dropdown::clampIndex(int v) const { return mTexts.empty() ? 0 : std::clamp(v, 0, optionCount() - 1); }

void Dropdown::setValueWithoutNotify(int v) {
    mValue = clampIndex(v);
    refreshShownValue();
}

void Dropdown::setValue(int v) {
    const int before = mValue;
    setValueWithoutNotify(v);
    // Compared after clamping: with three options and value 2, setValue(9) ends at 2 again and
    // raises nothing.
    if (mValue != before) onValueChanged.invoke(mValue);
}

std::string Dropdown::shownText(const std::string& text) const {
    // Only the displayed text is replaced; the stored option keeps its own, so option() still
    // returns the original.
    const auto it = shownAs.find(text);
    return it == shownAs.end() ? text : it->second;
}

Dropdown::OptionData Dropdown::option(int i) const {
    // An index out of range yields an empty option, which is how the caption goes blank when the
    // list is empty.
    if (i < 0 || i >= optionCount()) return {};
    return {mTexts[i], i < static_cast<int>(mImages.size()) ? mImages[i] : std::string()};
}

std::vector<Dropdown::OptionData> Dropdown::options() const {
    std::vector<OptionData> out;
    for (int i = 0; i < optionCount(); ++i) out.push_back(option(i));
    return out;
}

void Dropdown::clearOptions() {
    mTexts.clear();
    mImages.clear();
    // Reset directly, so clearing raises no onValueChanged.
    mValue = 0;
    refreshShownValue();
}

void Dropdown::addOption(const std::string& text, const std::string& image) {
    // Pads or trims the images first so that the new one lands at the index of its text. The
    // caption is not updated here; after adding the option that should be shown, call
    // refreshShownValue().
    mImages.resize(mTexts.size());
    mTexts.push_back(text);
    mImages.push_back(image);
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) addOption(t);
}

void Dropdown::addOptions(const std::vector<OptionData>& opts) {
    for (const auto& o : opts) addOption(o.text, o.image);
}

void Dropdown::refreshShownValue() {
    const OptionData o = option(mValue);
    if (Text* t = captionText.get()) t->text = shownText(o.text);
    if (Image* i = captionImage.get()) {
        i->sprite = o.image;
        i->setEnabled(!o.image.empty());
    }
}

// A list already marked destroyed counts as closed even if the handle still finds it.
bool Dropdown::isExpanded() const { return mList.get() != nullptr && !mList->destroyed(); }

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (isExpanded()) hide();
    else show();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled()) return;
    Canvas* canvas = Canvas::rootOf(object());
    RectTransform* self = getComponent<RectTransform>();
    if (!canvas || !self) return;
    Scene& sc = scene();
    Transform* root = &canvas->object().transform();

    // Created before the list, and both go at the end of the root canvas's children, so the
    // blocker lies over the existing siblings and the list lies over the blocker. Anchors from 0
    // to 1 with no extra size stretch it across the whole canvas.
    SceneObject& blocker = sc.createObject("Blocker", root);
    auto& brt = blocker.addComponent<RectTransform>();
    brt.anchorMin = glm::vec2(0);
    brt.anchorMax = glm::vec2(1);
    brt.sizeDelta = glm::vec2(0);
    // Invisible, but still a graphic that takes pointers, which is how a click outside the list is
    // caught.
    blocker.addComponent<Image>().color.rgba = glm::vec4(0, 0, 0, 0);
    blocker.addComponent<DropdownBlocker>().owner = this;
    mBlocker = &blocker;

    const glm::vec4 r = self->canvasRect();
    // An empty dropdown still opens with the height of one row.
    const float h = itemHeight * static_cast<float>(std::max(1, optionCount()));
    SceneObject& list = sc.createObject("Dropdown List", root);
    auto& lrt = list.addComponent<RectTransform>();
    // Anchored to the canvas's lower-left corner, so the values from canvasRect() can be used as
    // positions directly.
    lrt.anchorMin = lrt.anchorMax = glm::vec2(0);
    lrt.sizeDelta = glm::vec2(r.z, h);
    // y grows upwards and r.y is the control's lower edge. At r.y = 100 with rows of 30, three
    // options need 90 and hang below; four need 120 and open upwards from the upper edge, r.y +
    // r.w.
    if (r.y - h >= 0) {
        lrt.pivot = glm::vec2(0, 1);
        lrt.anchoredPosition = glm::vec2(r.x, r.y);
    } else { // no room below: open upwards
        lrt.pivot = glm::vec2(0, 0);
        lrt.anchoredPosition = glm::vec2(r.x, r.y + r.w);
    }
    list.addComponent<Image>().color.rgba = glm::vec4(0.15f, 0.15f, 0.15f, 0.95f);
    mList = &list;

    for (int i = 0; i < optionCount(); ++i) {
        SceneObject& item = sc.createObject("Item " + std::to_string(i), &list.transform());
        auto& irt = item.addComponent<RectTransform>();
        // Each row spans the list's width and hangs from its top edge: with a height of 30, item 2
        // sits at -60.
        irt.anchorMin = glm::vec2(0, 1);
        irt.anchorMax = glm::vec2(1, 1);
        irt.pivot = glm::vec2(0.5f, 1);
        irt.sizeDelta = glm::vec2(0, itemHeight);
        irt.anchoredPosition = glm::vec2(0, -itemHeight * static_cast<float>(i));
        item.addComponent<Image>().color.rgba =
            i == mValue ? glm::vec4(0.35f, 0.5f, 0.8f, 1.0f) : glm::vec4(0.25f, 0.25f, 0.25f, 1.0f);
        auto& di = item.addComponent<DropdownItem>();
        di.owner = this;
        di.index = i;
        const OptionData o = option(i);
        if (!o.image.empty()) {
            SceneObject& icon = sc.createObject("Icon", &item.transform());
            auto& art = icon.addComponent<RectTransform>();
            art.anchorMin = glm::vec2(0, 0.5f);
            art.anchorMax = glm::vec2(0, 0.5f);
            art.pivot = glm::vec2(0, 0.5f);
            // A square of 0.8 of the row, inset by 0.1: 24 units wide and 3 from the left in a row
            // of 30.
            art.sizeDelta = glm::vec2(itemHeight * 0.8f);
            art.anchoredPosition = glm::vec2(itemHeight * 0.1f, 0);
            auto& img = icon.addComponent<Image>();
            img.sprite = o.image;
            // Lets the click pass through the icon to the item beneath it.
            img.raycastTarget = false;
        }
        SceneObject& label = sc.createObject("Label", &item.transform());
        auto& trt = label.addComponent<RectTransform>();
        trt.anchorMin = glm::vec2(0);
        trt.anchorMax = glm::vec2(1);
        // Leaves room for the icon. In a row of 30 the label is 30 narrower and moved 15 to the
        // right, which with a centred pivot shifts its left edge by 30 and keeps the right edge in
        // place.
        trt.sizeDelta = glm::vec2(o.image.empty() ? 0.0f : -itemHeight, 0);
        trt.anchoredPosition = glm::vec2(o.image.empty() ? 0.0f : itemHeight * 0.5f, 0);
        auto& txt = label.addComponent<Text>();
        txt.text = shownText(o.text);
        txt.fontSize = itemHeight * 0.5f;
        if (Text* cap = captionText.get()) txt.color = cap->color;
    }
}

void Dropdown::hide() {
    // The destroyed() checks keep an object from being destroyed twice, so calling this on a
    // closed dropdown does nothing. Clearing the handles makes isExpanded() false at once.
    if (SceneObject* l = mList.get(); l && !l->destroyed()) l->scene().destroy(*l);
    if (SceneObject* b = mBlocker.get(); b && !b->destroyed()) b->scene().destroy(*b);
    mList = nullptr;
    mBlocker = nullptr;
}

void DropdownItem::onPointerClick(const PointerEvent&) {
    if (Dropdown* d = owner.get()) {
        // Closed before the value changes, so onValueChanged listeners find the list shut and may
        // rebuild the options or open it again. Picking the current item only closes the list.
        d->hide();
        d->setValue(index);
    }
}

void DropdownBlocker::onPointerClick(const PointerEvent&) {
    if (Dropdown* d = owner.get()) d->hide();
}

} // namespace sl
