/*
 * Joins the location parts and the message with ": ", skipping an empty object or field.
 */
#include "engine/assets/LoadError.h"

namespace sl {

std::string LoadError::text() const {
    std::string t = file.empty() ? std::string("(no file)") : file;
    if (!object.empty()) t += ": " + object;
    if (!field.empty()) t += ": " + field;
    return t + ": " + message;
}

} // namespace sl
