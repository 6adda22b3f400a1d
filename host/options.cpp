/*
 * Turns the argument list into an Options record or a single failure reason. ParseOptions settles
 * the command first, then looks up each further argument in kOptionTable, whose row says which
 * commands accept the option, whether it takes a value and which function stores it. The functions
 * in the table check the content of a value and write it into the record. The first failure ends
 * the parse, so no half-filled record gets out.
 */
#include "host/options.h"

#include <algorithm>
#include <array>
#include <set>

#include "host/date_argument.h"
#include "host/quote.h"
#include "runtime/drivers/screen/parent_window.h"

namespace veldrin_host {
namespace {

// Bits, so that one AND tells whether a rule covers the command; kForBoth is 1 | 2.
enum CommandMask : unsigned { kForCalendar = 1, kForCalendar1 = 2, kForBoth = 3 };
// Value admits an empty text: "--title=" stores an empty title, which differs from no title at
// all.
enum class Takes { Nothing, Value, NonEmptyValue };

struct OptionRule {
  std::string_view name;
  Takes takes;
  unsigned commands;
  // Called once the form has been checked; an option that takes nothing gets an empty view.
  cwrun::Status (*apply)(Options& options, std::string_view value);
};

unsigned MaskOf(Command command) { return command == Command::Calendar ? kForCalendar : kForCalendar1; }

// The member is a template argument, so each instantiation is an ordinary function whose address
// fits the apply pointer in the table.
template <std::optional<std::string> Options::*text>
cwrun::Status StoreText(Options& options, std::string_view value) {
  options.*text = std::string(value);
  return cwrun::Success();
}

template <bool Options::*flag>
cwrun::Status SetFlag(Options& options, std::string_view) {
  options.*flag = true;
  return cwrun::Success();
}

cwrun::Status ApplyDate(Options& options, std::string_view value) {
  auto date = ParseDateArgument(value);
  if (!date) return cwrun::Failure(date.Reason());
  options.date = date.Value();
  return cwrun::Success();
}

cwrun::Status ApplyScale(Options& options, std::string_view value) {
  // Two digits at most keep stoi from overflowing, and digits alone rule out signs, spaces and
  // trailing letters.
  const bool digits = !value.empty() && value.size() <= 2 &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Malformed text becomes 0, so the range test below refuses it along with real numbers out of
  // range, provided kFirstScale is above 0.
  const int scale = digits ? std::stoi(std::string(value)) : 0;
  if (scale < kFirstScale || scale > kLastScale) {
    return cwrun::Failure("--scale " + Quote(value) + " is not a whole number from " + std::to_string(kFirstScale) +
                          " to " + std::to_string(kLastScale));
  }
  options.scale = scale;
  return cwrun::Success();
}

cwrun::Status ApplyWindowSystem(Options& options, std::string_view value) {
  if (value != "x11" && value != "wayland")
    return cwrun::Failure("--window-system " + Quote(value) + " is neither x11 nor wayland");
  options.windowSystem = std::string(value);
  return cwrun::Success();
}

cwrun::Status ApplyTimeout(Options& options, std::string_view value) {
  // Seven digits are enough for the limit, 14 * 24 * 60 * 60 = 1209600. Leading zeros count
  // towards the length: "0000060" is 60, but one more zero is refused.
  const bool digits = !value.empty() && value.size() <= 7 &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  const long seconds = digits ? std::stol(std::string(value)) : 0;
  if (seconds < 1 || seconds > kLongestTimeout) {
    return cwrun::Failure("--timeout " + Quote(value) + " is not a whole number of seconds from 1 to " +
                          std::to_string(kLongestTimeout));
  }
  options.timeoutSeconds = static_cast<int>(seconds);
  return cwrun::Success();
}

// Parsed here only to refuse a bad value early. The record keeps the text, and ApplySettings
// parses it again and takes the result without a test, so this check must stay.
cwrun::Status ApplyAttach(Options& options, std::string_view value) {
  auto parent = cwrun::ParseParentWindow(value);
  if (!parent) return cwrun::Failure("--attach: " + parent.Reason());
  options.attach = std::string(value);
  return cwrun::Success();
}

cwrun::Status ApplyNames(Options& options, std::string_view value) {
  auto names = cwrun::ParseNamesSetting(value);
  if (!names) return cwrun::Failure("--names: " + names.Reason());
  options.names = names.Value();
  return cwrun::Success();
}

// Each name must be unique, since the lookup stops at the first match, and must begin with "--",
// since ParseOptions refuses other arguments before it looks here.
constexpr std::array kOptionTable{
    OptionRule{"--date", Takes::Value, kForBoth, ApplyDate},
    OptionRule{"--title", Takes::Value, kForBoth, StoreText<&Options::title>},
    OptionRule{"--marks", Takes::Value, kForCalendar, StoreText<&Options::marks>},
    OptionRule{"--ini", Takes::NonEmptyValue, kForCalendar1, StoreText<&Options::iniFile>},
    OptionRule{"--events", Takes::Value, kForBoth, StoreText<&Options::events>},
    OptionRule{"--report", Takes::Nothing, kForBoth, SetFlag<&Options::report>},
    OptionRule{"--clipboard", Takes::Nothing, kForCalendar, SetFlag<&Options::clipboard>},
    OptionRule{"--format", Takes::NonEmptyValue, kForBoth, StoreText<&Options::format>},
    OptionRule{"--snapshot", Takes::NonEmptyValue, kForBoth, StoreText<&Options::snapshot>},
    OptionRule{"--scale", Takes::Value, kForBoth, ApplyScale},
    OptionRule{"--window-system", Takes::Value, kForBoth, ApplyWindowSystem},
    OptionRule{"--timeout", Takes::Value, kForBoth, ApplyTimeout},
    OptionRule{"--attach", Takes::NonEmptyValue, kForBoth, ApplyAttach},
    OptionRule{"--names", Takes::Value, kForBoth, ApplyNames},
};

// Names match in full, without abbreviations. The pointer leads into the constant table and so
// stays valid.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptionTable) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// Meant for rules that cover a single command; one for both passes the mask test and never gets
// here.
std::string CommandsOf(const OptionRule& rule) {
  return rule.commands == kForCalendar ? "'calendar'" : "'calendar1'";
}

constexpr std::string_view kSeeHelp = " (see veldrin --help)";

}  // namespace

std::string_view CommandName(Command command) {
  return command == Command::Calendar ? "calendar" : "calendar1";
}

cwrun::Result<Options> ParseOptions(std::span<const std::string> arguments) {
  Options options;
  if (arguments.empty()) {
    return cwrun::Failure("no command given; use 'calendar' or 'calendar1'" + std::string(kSeeHelp));
  }
  const std::string& first = arguments.front();
  // Tested before the command, so that help and version work without one.
  if (first == "--help" || first == "-h") {
    options.action = Action::Help;
    return options;
  }
  if (first == "--version") {
    options.action = Action::Version;
    return options;
  }
  if (first == "calendar") {
    options.command = Command::Calendar;
  } else if (first == "calendar1") {
    options.command = Command::Calendar1;
  } else if (first.starts_with("-")) {
    return cwrun::Failure("the command comes first: 'calendar' or 'calendar1', then " + Quote(first) +
                          std::string(kSeeHelp));
  } else {
    return cwrun::Failure("unknown command " + Quote(first) + "; use 'calendar' or 'calendar1'" +
                          std::string(kSeeHelp));
  }

  // Holds the table's own names, so "--date=X" and "--date X" count as the same option.
  std::set<std::string_view> seen;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Help ends the parse only when the loop reaches it: an earlier mistake is reported instead,
    // and in "calendar --title --help" the word is the title.
    if (argument == "--help" || argument == "-h") {
      options.action = Action::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = Action::Version;
      return options;
    }
    if (!argument.starts_with("--")) {
      return cwrun::Failure("unexpected argument " + Quote(argument) + std::string(kSeeHelp));
    }
    const size_t equals = argument.find('=');
    // Only the first "=" splits: "--format=%d=%m" gives the value "%d=%m". Without one, find
    // returns npos and substr keeps the whole argument.
    const std::string_view name = argument.substr(0, equals);
    const OptionRule* rule = FindOption(name);
    if (rule == nullptr) return cwrun::Failure("unknown option " + Quote(name) + std::string(kSeeHelp));
    // For --marks with calendar1 this is 1 & 2, which is 0, so the option is refused.
    if ((rule->commands & MaskOf(options.command)) == 0) {
      return cwrun::Failure(std::string(rule->name) + " is for " + CommandsOf(*rule) + " only, not for '" +
                            std::string(CommandName(options.command)) + "'");
    }
    if (!seen.insert(rule->name).second) {
      return cwrun::Failure(std::string(rule->name) + " is given more than once");
    }

    std::string_view value;
    if (rule->takes == Takes::Nothing) {
      // Refuses "--report=" too, although nothing follows the sign.
      if (equals != std::string_view::npos) return cwrun::Failure(std::string(rule->name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Stepping i consumes the value, so the loop does not read it as an option. It may begin
      // with a dash, as in "--events -".
      value = arguments[++i];
    } else {
      return cwrun::Failure(std::string(rule->name) + " needs a value");
    }
    // Tested after both spellings have met, so "--ini=" and an empty separate argument fail alike.
    if (rule->takes == Takes::NonEmptyValue && value.empty()) {
      return cwrun::Failure(std::string(rule->name) + " needs a non-empty value");
    }
    if (auto applied = rule->apply(options, value); !applied) return cwrun::Failure(applied.Reason());
  }
  // --report's date= line is always YYYY-MM-DD, so that scripts can read it.
  if (options.report && options.format) {
    // Checked after the loop because the two options may come in either order.
    return cwrun::Failure("--format and --report do not go together: --report prints date=YYYY-MM-DD");
  }
  return options;
}

}  // namespace veldrin_host
