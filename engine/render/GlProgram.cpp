#include "engine/render/GlProgram.h"

#include "engine/render/ShaderSource.h"
#include "engine/scene/Log.h"

#include <string>

namespace sl {

namespace {

GLuint compile(GLenum type, const char* file, const char* defines) {
    const char* text = ShaderSource::get(file);
    if (!text) {
        Log::write(std::string("render: no shader named ") + file);
        return 0;
    }
    std::string src = text;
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
