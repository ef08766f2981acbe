// scene_text.cpp: the reading of a scene's text (scene_text.h), part by
// part, into a copy of the defaults that becomes the scene only once every
// part has been read.
#include "scene_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace scenetext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether c is one of the characters of `set` (never its terminating 0).
bool OneOf(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

// Skips the digits at text[*at]; whether there was one at least.
bool Digits(const std::string& text, std::size_t* at) {
    const std::size_t start = *at;
    while (*at < text.size() && IsDigit(text[*at]))
        ++*at;
    return *at > start;
}

// A number as JavaScript writes one, or as a person would: -? digits
// (. digits)? ((e|E) (+|-)? digits)?. strtod reads it in the C locale, which
// the program never changes, to the nearest double; the C libraries of
// both builds round correctly, so JavaScript's shortest form reads back to
// its own double.
bool ReadNumber(const std::string& text, double* value) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    if (!Digits(text, &at))
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!Digits(text, &at))
            return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!Digits(text, &at))
            return false;
    }
    if (at != text.size())
        return false;
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

// Three numbers joined by commas, each within reach.
Fault ReadPoint(const std::string& value, Point* point) {
    double xyz[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; i++) {
        const std::size_t comma = value.find(',', start);
        const bool last = i == 2;
        if (last != (comma == std::string::npos))
            return Fault::NotAPoint;
        const std::string number = value.substr(start, last ? std::string::npos : comma - start);
        if (!ReadNumber(number, &xyz[i]))
            return Fault::NotAPoint;
        start = comma + 1;
    }
    for (double v : xyz)
        if (!(std::fabs(v) <= Reach))
            return Fault::OutOfReach;
    *point = Point(xyz[0], xyz[1], xyz[2]);
    return Fault::None;
}

// Whole degrees, 0 to TurnLimit, in three digits at most.
Fault ReadTurn(const std::string& value, int* turn) {
    std::size_t at = 0;
    if (!Digits(value, &at) || at != value.size() || value.size() > 3)
        return Fault::NotATurn;
    const int degrees = std::atoi(value.c_str());
    if (degrees > TurnLimit)
        return Fault::NotATurn;
    *turn = degrees;
    return Fault::None;
}

// One part, name=value, into *scene; `seen` holds the names read before.
Fault ReadPart(const std::string& part, std::string* seen, Scene* scene) {
    const std::size_t equals = part.find('=');
    if (equals == std::string::npos || equals == 0)
        return Fault::NoValue;
    const std::string name = part.substr(0, equals);
    const std::string value = part.substr(equals + 1);
    static const char names[] = "ABCQRxyp";
    if (name.size() != 1 || !OneOf(names, name[0]))
        return Fault::UnknownName;
    if (seen->find(name[0]) != std::string::npos)
        return Fault::Twice;
    *seen += name[0];
    switch (name[0]) {
    case 'x':
        return ReadTurn(value, &scene->turnX);
    case 'y':
        return ReadTurn(value, &scene->turnY);
    case 'p':
        if (value.size() != 1 || !OneOf(PointNames, value[0]))
            return Fault::NotSelectable;
        scene->selected = value[0];
        return Fault::None;
    default:
        return ReadPoint(value, &scene->points[std::strchr(PointNames, name[0]) - PointNames]);
    }
}

} // namespace

Reading ReadScene(const std::string& text, const Scene& defaults, Scene* scene) {
    Scene read = defaults;
    std::string seen;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty()) {
            const Fault fault = ReadPart(part, &seen, &read);
            if (fault != Fault::None)
                return Reading{fault, part};
        }
        start = end + 1;
    }
    *scene = read;
    return Reading{};
}

} // namespace scenetext
