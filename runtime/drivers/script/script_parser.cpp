// Reading a script of steps; a malformed step refuses the whole script.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/base/message_text.h"
#include "runtime/drivers/script/script.h"

namespace cwrun {
namespace {

struct KeyName {
  std::string_view name;  // lower case
  KeyCode key;
  KeyModifiers modifiers;
};

// The flags are positional: Ctrl first, then Shift.
constexpr KeyModifiers kCtrl{true, false};
constexpr KeyModifiers kShift{false, true};

// Digits are not listed, since Key() computes them. The size must follow the list: a larger one
// would add entries with empty names.
constexpr std::array<KeyName, 16> kKeyNames = {{
    {"enter", kKeyEnter, {}},          {"esc", kKeyEscape, {}},
    {"tab", kKeyTab, {}},              {"shift+tab", kKeyTab, kShift},
    {"space", kKeySpace, {}},          {"home", kKeyHome, {}},
    {"left", kKeyLeft, {}},            {"right", kKeyRight, {}},
    {"up", kKeyUp, {}},                {"down", kKeyDown, {}},
    {"pageup", kKeyPageUp, {}},        {"pagedown", kKeyPageDown, {}},
    {"ctrl+pageup", kKeyPageUp, kCtrl}, {"ctrl+pagedown", kKeyPageDown, kCtrl},
    {"kp_add", kKeyPadAdd, {}},        {"kp_subtract", kKeyPadSubtract, {}},
}};

// Changes ASCII letters only, whatever the locale; other bytes pass through unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower;
}

// A word of the script as messages show it: control bytes escaped.
std::string Quoted(std::string_view word) { return QuoteForMessage(word, '"'); }

// Newline is absent because ParseScript has already split on it; '\r' is here so that lines ending
// in CR LF read the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the script's text, which must outlive them.
std::vector<std::string_view> Words(std::string_view step) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < step.size()) {
    while (i < step.size() && IsBlank(step[i])) ++i;
    const size_t start = i;
    while (i < step.size() && !IsBlank(step[i])) ++i;
    // Trailing blanks leave start at the end of the step and add nothing, so no word is ever
    // empty; Target relies on that when it looks at the first character.
    if (i > start) words.push_back(step.substr(start, i - start));
  }
  return words;
}

// One step's words, checked and turned into a ScriptStep; the reason when not.
class StepReader {
 public:
  // Needs at least one word, because Read() takes the first as the verb. The line is stored at
  // once so that every failure can name it.
  StepReader(std::vector<std::string_view> words, int line) : words_(std::move(words)) { step_.line = line; }

  // Good for one call: the handlers fill step_ piece by piece and return it once all arguments are
  // checked. Verbs match in any letter case.
  Result<ScriptStep> Read() {
    const std::string verb = Lower(words_[0]);
    if (verb == "key") return Key();
    if (verb == "click") return Click(false);
    if (verb == "dblclick") return Click(true);
    if (verb == "spin") return Spin();
    if (verb == "wheel") return Wheel();
    if (verb == "type") return Type();
    if (verb == "close") return Bare(StepKind::Close);
    if (verb == "shutdown") return Bare(StepKind::Shutdown);
    if (verb == "dump") return Bare(StepKind::Dump);
    if (verb == "snapshot") return Snapshot();
    return Fail("unknown step " + Quoted(words_[0]));
  }

 private:
  Error Fail(const std::string& reason) const { return Failure("line " + std::to_string(step_.line) + ": " + reason); }

  // The count leaves out the verb. For "close now" with count 0, the first surplus word is
  // words_[1], "now". An empty result means the number is right.
  std::optional<Error> Arguments(size_t count, std::string_view usage) const {
    if (words_.size() - 1 < count) return Fail("missing argument: " + std::string(usage));
    if (words_.size() - 1 > count) return Fail("extra argument " + Quoted(words_[count + 1]) + ": " + std::string(usage));
    return std::nullopt;
  }

  std::optional<Error> ControlNumberOf(std::string_view word) {
    int64_t number = 0;
    // from_chars skips no blanks and takes no plus sign, so "+5" is a bad number, while "-5"
    // parses and is refused by the range check. "12a" stops before the end of the word and is
    // refused too.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error == std::errc::result_out_of_range) return Fail("control number out of range: " + std::string(word));
    if (error != std::errc() || end != word.data() + word.size()) return Fail("bad number " + Quoted(word));
    // Checked before the cast, which could otherwise turn a large number into some other
    // control's.
    if (number < 1 || number > INT16_MAX) return Fail("control number out of range: " + std::string(word));
    step_.control = static_cast<ControlNumber>(number);
    return std::nullopt;
  }

  std::optional<Error> Coordinate(std::string_view word, double& target) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), target);
    // from_chars also reads "inf" and "nan", which are no place in a window.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(target))
      return Fail("bad number " + Quoted(word));
    return std::nullopt;
  }

  Result<ScriptStep> Key() {
    if (auto error = Arguments(1, "key NAME")) return *error;
    const std::string name = Lower(words_[1]);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
      step_.kind = StepKind::Key;
      // Relies on the ten digit codes being consecutive: "7" gives kKeyDigit0 + 7.
      step_.key = kKeyDigit0 + (name[0] - '0');
      return step_;
    }
    for (const KeyName& known : kKeyNames)
      if (known.name == name) {
        step_.kind = StepKind::Key;
        step_.key = known.key;
        step_.modifiers = known.modifiers;
        return step_;
      }
    return Fail("unknown key " + Quoted(words_[1]));
  }

  // A control number, or @X,Y for a point in dialog units (sets step_.atPoint).
  std::optional<Error> Target(std::string_view word, std::string_view usage) {
    if (word.front() != '@') return ControlNumberOf(word);
    const size_t comma = word.find(',');
    if (comma == std::string_view::npos) return Fail("bad point " + Quoted(word) + ": " + std::string(usage));
    // For "@12.5,40" the comma is at 5, so x is the 4 characters "12.5" and y is "40". A missing
    // half is an empty word and a second comma stays in y; Coordinate refuses both.
    if (auto error = Coordinate(word.substr(1, comma - 1), step_.x)) return error;
    if (auto error = Coordinate(word.substr(comma + 1), step_.y)) return error;
    step_.atPoint = true;
    return std::nullopt;
  }

  std::optional<Error> Direction(std::string_view word, std::string_view verb) {
    const std::string direction = Lower(word);
    if (direction != "up" && direction != "down")
      return Fail(std::string(verb) + " direction must be up or down, not " + Quoted(word));
    step_.up = direction == "up";
    return std::nullopt;
  }

  // A double click takes a control number only; "@X,Y" there fails as a bad number.
  Result<ScriptStep> Click(bool twice) {
    if (twice) {
      if (auto error = Arguments(1, "dblclick N")) return *error;
      if (auto error = ControlNumberOf(words_[1])) return *error;
      step_.kind = StepKind::DoubleClick;
      return step_;
    }
    constexpr std::string_view usage = "click N or click @X,Y";
    if (auto error = Arguments(1, usage)) return *error;
    if (auto error = Target(words_[1], usage)) return *error;
    // Target has set atPoint if the word was a point, and the two forms are separate kinds of
    // step.
    step_.kind = step_.atPoint ? StepKind::ClickAt : StepKind::Click;
    return step_;
  }

  Result<ScriptStep> Spin() {
    if (auto error = Arguments(2, "spin N up|down")) return *error;
    if (auto error = ControlNumberOf(words_[1])) return *error;
    if (auto error = Direction(words_[2], "spin")) return *error;
    step_.kind = StepKind::Spin;
    return step_;
  }

  Result<ScriptStep> Wheel() {
    constexpr std::string_view usage = "wheel N up|down or wheel @X,Y up|down";
    if (auto error = Arguments(2, usage)) return *error;
    if (auto error = Target(words_[1], usage)) return *error;
    if (auto error = Direction(words_[2], "wheel")) return *error;
    // One kind serves both forms here; the driver looks at atPoint to tell them apart.
    step_.kind = StepKind::Wheel;
    return step_;
  }

  Result<ScriptStep> Type() {
    if (auto error = Arguments(2, "type N DIGITS")) return *error;
    if (auto error = ControlNumberOf(words_[1])) return *error;
    const std::string_view digits = words_[2];
    // Signs and decimal points are refused. The digits stay text, so leading zeros survive and no
    // length overflows here.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail("bad number " + Quoted(digits) + ": a spin takes digits");
    step_.kind = StepKind::Type;
    step_.text = std::string(digits);
    return step_;
  }

  Result<ScriptStep> Snapshot() {
    if (auto error = Arguments(1, "snapshot FILE.png")) return *error;
    step_.kind = StepKind::Snapshot;
    // Copied, since the step outlives the words. The path keeps its letter case but cannot hold
    // blanks, ';' or '#', which the parser has already taken as separators or a comment.
    step_.text = std::string(words_[1]);
    return step_;
  }

  // For verbs that stand alone; the verb itself serves as the usage text.
  Result<ScriptStep> Bare(StepKind kind) {
    if (auto error = Arguments(0, Lower(words_[0]))) return *error;
    step_.kind = kind;
    return step_;
  }

  std::vector<std::string_view> words_;
  ScriptStep step_;
};

}  // namespace

// Splits the source into lines, cuts comments, then splits each line at ';'. The first bad step
// returns its error and drops the steps read so far. An empty source gives a script with no steps.
Result<Script> ParseScript(std::string_view source) {
  Script script;
  int line = 0;
  size_t lineStart = 0;
  // Ends because lineStart moves past the newline: "a\nb" has size 3 and gives starts 0, 2 and
  // then 4.
  while (lineStart <= source.size()) {
    ++line;
    size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = source.size();
    std::string_view text = source.substr(lineStart, lineEnd - lineStart);
    // Cut before the split at ';', so "dump # a; b" is a single step.
    if (const size_t comment = text.find('#'); comment != std::string_view::npos) text = text.substr(0, comment);
    size_t stepStart = 0;
    while (stepStart <= text.size()) {
      size_t stepEnd = text.find(';', stepStart);
      if (stepEnd == std::string_view::npos) stepEnd = text.size();
      auto words = Words(text.substr(stepStart, stepEnd - stepStart));
      // Empty steps are skipped, so "dump;;close;" gives two steps, and blank lines still count
      // towards the line number.
      if (!words.empty()) {
        auto step = StepReader(std::move(words), line).Read();
        if (!step) return Error{step.Reason()};
        script.steps.push_back(std::move(step).Value());
      }
      stepStart = stepEnd + 1;
    }
    lineStart = lineEnd + 1;
  }
  return script;
}

}  // namespace cwrun
