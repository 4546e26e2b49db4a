#include "engine/render/GlProgram.h"

#include "engine/render/ShaderSource.h"
#include "engine/scene/Log.h"

#include <string>
#include <string_view>

namespace sl {

namespace {

// Whether the context compiles GLSL ES 3.00 itself: always on the web (WebGL 2); on the desktop
// where OpenGL 4.3 or GL_ARB_ES3_compatibility is there (Mesa's drivers have it), so that the
// desktop compiles the very text the browser does and an ES-only mistake shows in its tests too.
bool compilesEs300() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
#endif
}

GLuint compile(GLenum type, const char* file, const char* defines) {
    const char* text = ShaderSource::get(file);
    if (!text) {
        Log::write(std::string("render: no shader named ") + file);
        return 0;
    }
    std::string src = text;
    // The shaders are written in GLSL ES 3.00 (their first line says so), the subset both builds
    // share. A desktop context without ES 3.00 support reads the same text as GLSL 3.30, which
    // accepts it (precision qualifiers are allowed there and mean nothing).
    constexpr std::string_view kEs = "#version 300 es";
    if (src.compare(0, kEs.size(), kEs) == 0 && !compilesEs300()) src.replace(0, kEs.size(), "#version 330 core");
    if (defines && *defines) {
        const std::size_t eol = src.find('\n');
        src.insert(eol == std::string::npos ? src.size() : eol + 1, defines);
    }
    const char* p = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::write(std::string("render: shader ") + file + " did not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint GlProgram::build(const char* vertexFile, const char* fragmentFile, const char* defines) {
    GLuint v = compile(GL_VERTEX_SHADER, vertexFile, defines), f = compile(GL_FRAGMENT_SHADER, fragmentFile, defines);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::write(std::string("render: ") + vertexFile + " and " + fragmentFile + " did not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace sl
