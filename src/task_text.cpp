// task_text.cpp: the reading of a task's and a worksheet's text
// (task_text.h), into copies that become the task or the worksheet only
// once everything has been read.
#include "task_text.h"

#include <cstring>

namespace tasktext {

namespace {

// Takes either case and gives -1 for anything else, which ReadSay uses as its sign of a broken
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The goal named `name`, or -1.
int GoalOf(const std::string& name) {
    // The match is exact, case included, and the index found is what Task::goal stores. Reordering
    // GoalNames would therefore change stored goals, and FindGoal must keep pointing at "find"
    // (13).
    for (int i = 0; i < GoalCount; i++)
        if (name == GoalNames[i])
            return i;
    return -1;
}

// The movable points' letters, each once, in the order of PointNames.
Fault ReadMove(const std::string& value, unsigned* move) {
    // Collected apart from *move, so a fault halfway leaves the caller's value alone. An empty
    // value runs no step and gives 0, no movable point.
    unsigned bits = 0;
    int last = -1;
    for (char c : value) {
        // strchr also finds the terminating zero, so without the test a NUL in the value would
        // pass as one more point past the last letter.
        const char* at = c != 0 ? std::strchr(scenetext::PointNames, c) : nullptr;
        if (at == nullptr)
            return Fault::UnknownPoint;
        const int i = static_cast<int>(at - scenetext::PointNames);
        // Indices must strictly rise, so one test catches both a repeat and a wrong order: "AA"
        // compares 0 with 0, "BA" compares 0 with 1.
        if (i <= last)
            return Fault::MoveOrder;
        last = i;
        bits |= 1u << i;
    }
    *move = bits;
    return Fault::None;
}

// The teacher's words, as bytes: UTF-8 (shortest forms, no surrogate, up to
// U+10FFFF), at most SayLimit characters, none of them a control or a
// bidirectional embedding, override or isolate.
Fault CheckSay(const std::string& bytes) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[at]);
        int more;
        unsigned long c;
        // The lead byte fixes the sequence length and gives the top bits of the code point. 0x80
        // to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and leads
        // above 0xF4 would pass U+10FFFF, so all of them fall to the last branch.
        if (lead < 0x80) {
            more = 0;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            c = lead & 0x07;
        } else {
            return Fault::SayNotText;
        }
        // Must come before the loop below, which reads up to bytes[at + more]. A sequence cut off
        // by the end of the text stops here.
        if (bytes.size() - at <= static_cast<std::size_t>(more))
            return Fault::SayNotText;
        for (int i = 1; i <= more; i++) {
            const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80)
                return Fault::SayNotText;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the count of continuation
        // bytes. E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
        const unsigned long least[4] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return Fault::SayNotText;
        // Tested on the decoded code point, since these characters may span several bytes: E2 80
        // AE becomes 0x202E and is refused.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069))
            return Fault::SayControl;
        // Counts code points, not bytes: the 300th passes and the 301st is refused, while the
        // bytes may number up to four times as many.
        if (++characters > SayLimit)
            return Fault::SayTooLong;
        at += more + 1;
    }
    return Fault::None;
}

// say='s value: each byte as itself or %XX; the words checked.
Fault ReadSay(const std::string& value, std::string* say) {
    std::string bytes;
    for (std::size_t at = 0; at < value.size(); at++) {
        if (value[at] != '%') {
            bytes += value[at];
            continue;
        }
        // The bound covers both digits at once, so a text ending in "%" or "%4" gives -1 and never
        // reads past the end. The low digit is looked at only once the high one is valid.
        const int high = at + 2 < value.size() ? HexDigit(value[at + 1]) : -1;
        const int low = high >= 0 ? HexDigit(value[at + 2]) : -1;
        if (low < 0)
            return Fault::SayNotText;
        bytes += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the last of the three characters.
        at += 2;
    }
    // The check has to wait until all escapes are decoded, because one character may be spread
    // over several: %C5%BE is two bytes but the single U+017E. It also catches controls written as
    // escapes, such as %00.
    const Fault fault = CheckSay(bytes);
    if (fault == Fault::None)
        *say = bytes;
    return fault;
}

// base64url without padding, as the worksheet writes the words.
bool FromBase64(const std::string& text, std::string* bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // Four characters carry three bytes, so a remainder of 2 or 3 ends in one or two bytes, but a
    // lone character holds only 6 bits and cannot make a byte.
    if (text.size() % 4 == 1)
        return false;
    std::string out;
    unsigned long bits = 0;
    int count = 0;
    for (char c : text) {
        const char* at = c != 0 ? std::strchr(alphabet, c) : nullptr;
        if (at == nullptr)
            return false;
        // Old bits are never cleared; they drift up and the mask below drops them. Only the low
        // `count` bits are still pending. "QQ" is 16 and 16, so bits is 1040: shifted by 4 it
        // gives 65, "A", with four zero bits left.
        bits = (bits << 6) | static_cast<unsigned long>(at - alphabet);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // The bits left over are the last character's padding: zero, as written.
    if ((bits & ((1ul << count) - 1)) != 0)
        return false;
    *bytes = out;
    return true;
}

// Splits `text` at each `mark`.
std::vector<std::string> Split(const std::string& text, char mark) {
    // There is always at least one part, and empty ones are kept: "a&&b" gives "a", "" and "b",
    // and an empty text gives one empty part. Callers rely on this when they count fields.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(mark, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// One of a worksheet's tasks, <scene>~<goal>~<move>~<say>.
Fault ReadSheetTask(const std::string& text, const scenetext::Scene& defaults, SheetTask* read) {
    // The say field cannot upset the split, since "~" is not in the base64url alphabet. All four
    // fields must be there, even when move or say is empty.
    const std::vector<std::string> fields = Split(text, '~');
    if (fields.size() != 4)
        return Fault::NotASheet;
    SheetTask t;
    t.sceneText = fields[0];
    for (char& c : t.sceneText)
        if (c == ';')
            c = '&';
    // Looks at the field as it came, because in t.sceneText every ";" has already turned into "&".
    if (fields[0].find('&') != std::string::npos)
        return Fault::BadScene; // its parts are joined by ";" alone
    if (scenetext::ReadScene(t.sceneText, defaults, &t.scene).fault != scenetext::Fault::None)
        return Fault::BadScene;
    t.task.goal = GoalOf(fields[1]);
    if (t.task.goal < 0)
        return Fault::UnknownGoal;
    const Fault move = ReadMove(fields[2], &t.task.move);
    if (move != Fault::None)
        return move;
    // Unlike in ReadTask, the move field is always present here, so a find task has to leave it
    // empty.
    if (t.task.goal == FindGoal && t.task.move != 0)
        return Fault::FindMoves;
    std::string bytes;
    if (!FromBase64(fields[3], &bytes))
        return Fault::SayNotText;
    const Fault say = CheckSay(bytes);
    if (say != Fault::None)
        return say;
    t.task.say = bytes;
    *read = t;
    return Fault::None;
}

} // namespace

Reading ReadTask(const std::string& text, Task* task) {
    if (text.size() > TaskLimit)
        return Reading{Fault::TooLong, text.substr(0, 40)};
    Task read;
    // Separate from the values, so that a second goal= is a fault even when it repeats the first.
    bool seen[3] = {false, false, false}; // goal, move, say
    bool moveGiven = false;
    for (const std::string& part : Split(text, '&')) {
        if (part.empty())
            continue;
        // Only the first "=" divides name from value; later ones belong to the value.
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos || equals == 0)
            return Reading{Fault::NoValue, part};
        const std::string name = part.substr(0, equals);
        const std::string value = part.substr(equals + 1);
        const int which = name == "goal" ? 0 : name == "move" ? 1 : name == "say" ? 2 : -1;
        if (which < 0)
            return Reading{Fault::UnknownName, part};
        if (seen[which])
            return Reading{Fault::Twice, part};
        seen[which] = true;
        Fault fault = Fault::None;
        if (which == 0) {
            read.goal = GoalOf(value);
            if (read.goal < 0)
                fault = Fault::UnknownGoal;
        } else if (which == 1) {
            moveGiven = true;
            fault = ReadMove(value, &read.move);
        } else {
            fault = ReadSay(value, &read.say);
        }
        if (fault != Fault::None)
            return Reading{fault, part};
    }
    // This and the find rule wait for the end of the loop, since the parts may come in any order.
    if (!seen[0])
        return Reading{Fault::NoGoal, ""};
    if (read.goal == FindGoal) {
        // read.move starts as AllPoints, so moveGiven is needed to tell a move= left out, which is
        // accepted, from one naming points.
        if (moveGiven && read.move != 0)
            return Reading{Fault::FindMoves, "move=" + std::string(scenetext::PointNames)};
        read.move = 0;
    }
    *task = read;
    return Reading{};
}

std::string Checksum(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // Through unsigned char, because a signed char of 0x80 or more would be sign-extended and
        // flip the upper 24 bits as well. The product relies on 32-bit unsigned wrap-around.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    std::string digits;
    // Runs at least once, so a hash of 0 gives "0" rather than an empty text. Remainders come
    // lowest digit first, hence the insertion at the front; there is no padding, so the length
    // varies.
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[hash % 36]);
        hash /= 36;
    } while (hash != 0);
    return digits;
}

SheetReading ReadSheet(const std::string& text, const scenetext::Scene& defaults, Sheet* sheet) {
    SheetReading reading;
    if (text.size() > SheetTextLimit) {
        reading.fault = Fault::TooLong;
        return reading;
    }
    const std::size_t bang = text.find('!');
    // With no "!" this takes the whole text, and the next test refuses it.
    const std::vector<std::string> head = Split(text.substr(0, bang), '~');
    if (bang == std::string::npos || head.size() != 2 || head[0].empty() || head[1].empty()) {
        reading.fault = Fault::NotASheet;
        return reading;
    }
    // Compared as text, so "01" is not version 1. It comes before the checksum, so another version
    // is reported as such whatever its checksum.
    if (head[0] != std::to_string(SheetVersion)) {
        reading.fault = Fault::SheetVersion;
        return reading;
    }
    const std::string body = text.substr(bang + 1);
    if (head[1] != Checksum(body)) {
        reading.fault = Fault::SheetChecksum;
        return reading;
    }
    const std::vector<std::string> tasks = Split(body, '!');
    if (tasks.size() > SheetLimit) {
        reading.fault = Fault::NotASheet;
        return reading;
    }
    Sheet read;
    read.checksum = head[1];
    // A task that fails does not end the loop: the later ones are still read and kept. As
    // reading.task stays 0 until the first failure, only that one is recorded, and reading.fault
    // remains None.
    for (std::size_t i = 0; i < tasks.size(); i++) {
        SheetTask task;
        const Fault fault = ReadSheetTask(tasks[i], defaults, &task);
        if (fault == Fault::None) {
            read.tasks.push_back(task);
        } else if (reading.task == 0) {
            reading.task = static_cast<int>(i) + 1;
            reading.taskFault = fault;
            reading.part = tasks[i].substr(0, 80);
        }
    }
    *sheet = read;
    return reading;
}

} // namespace tasktext
