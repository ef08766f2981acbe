// resume_text.cpp: the reading of the state a platform keeps for the page
// (resume_text.h), part by part into a copy that becomes the state only
// once every part has been read; the scene part by the scene reader.
#include "resume_text.h"

#include <cstring>

namespace resumetext {

namespace {

// The part `name=` at text[*at], up to the next ";" (or the end, for the
// last part): its value in *value, and *at past it.
bool Part(const std::string& text, const char* name, bool last, std::size_t* at,
          std::string* value) {
    const std::size_t length = std::strlen(name);
    if (text.compare(*at, length, name) != 0)
        return false;
    const std::size_t start = *at + length;
    const std::size_t end = last ? text.size() : text.find(';', start);
    if (end == std::string::npos)
        return false;
    *value = text.substr(start, end - start);
    *at = last ? end : end + 1;
    return true;
}

// A count: 0, or digits with no leading zero, at most CountLimit.
bool ReadCount(const std::string& value, int* count) {
    if (value.empty() || value.size() > 4 || (value.size() > 1 && value[0] == '0'))
        return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *count = n;
    return n <= CountLimit;
}

// A checksum's form: 1 to ChecksumLimit characters of 0-9 and a-z.
bool IsChecksum(const std::string& value) {
    if (value.empty() || value.size() > ChecksumLimit)
        return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Calls take(item) for each item of `value` joined by ",", none of them
// empty (so no trailing comma), while it returns true; true when every
// item was taken, and for no item at all.
template <typename Take>
bool EachItem(const std::string& value, Take take) {
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        if (end == start || end + 1 == value.size() || !take(value.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// Positions joined by ",", each greater than the one before and less than
// `count` (at most TaskLimit, so one digit each).
bool ReadTasks(const std::string& value, int count, unsigned* done) {
    unsigned bits = 0;
    int next = 0; // the first position that may still come
    const bool read = EachItem(value, [&](const std::string& item) {
        if (item.size() != 1 || item[0] < '0' || item[0] > '9')
            return false;
        const int position = item[0] - '0';
        if (position < next || position >= count)
            return false;
        bits |= 1u << position;
        next = position + 1;
        return true;
    });
    if (read)
        *done = bits;
    return read;
}

// Names of `names` joined by ",", each once, in the order of `names`: the
// done tasks of a state of the first form.
bool ReadNames(const std::string& value, const std::vector<std::string>& names, unsigned* done) {
    unsigned bits = 0;
    std::size_t next = 0; // the first name that may still come
    const bool read = EachItem(value, [&](const std::string& item) {
        std::size_t i = next;
        while (i < names.size() && names[i] != item)
            i++;
        if (i == names.size())
            return false;
        bits |= 1u << i;
        next = i + 1;
        return true;
    });
    if (read)
        *done = bits;
    return read;
}

} // namespace

Fault ReadResume(const std::string& text, const scenetext::Scene& defaults, const Sheet& sheet,
                 State* state) {
    if (text.size() > Limit)
        return Fault::TooLong;
    std::size_t at = 0;
    std::string version, checksum, tasks, right, asked, scene;
    if (!Part(text, "v=", false, &at, &version) || (version != "1" && version != "2") ||
        (version == "2" &&
         (!Part(text, "sheet=", false, &at, &checksum) || !IsChecksum(checksum))) ||
        !Part(text, "done=", false, &at, &tasks) || !Part(text, "right=", false, &at, &right) ||
        !Part(text, "asked=", false, &at, &asked) || !Part(text, "scene=", true, &at, &scene))
        return Fault::NotAState;
    const bool first = version == "1";
    if (first ? sheet.names.empty() : checksum != sheet.checksum)
        return Fault::OtherSheet;
    State read;
    if (sheet.count < 1 || sheet.count > TaskLimit ||
        (first && sheet.names.size() != static_cast<std::size_t>(sheet.count)) ||
        !(first ? ReadNames(tasks, sheet.names, &read.done)
                : ReadTasks(tasks, sheet.count, &read.done)))
        return Fault::BadTasks;
    if (!ReadCount(right, &read.right) || !ReadCount(asked, &read.asked) || read.right > read.asked)
        return Fault::BadCount;
    if (ReadScene(scene, defaults, &read.scene).fault != scenetext::Fault::None)
        return Fault::BadScene;
    *state = read;
    return Fault::None;
}

} // namespace resumetext
