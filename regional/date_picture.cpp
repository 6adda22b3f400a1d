// The date text's picture, from the regional settings.
#include <array>

#include "regional/regional_call.h"
#include "resources/windows/regional_controls.h"

namespace veldrin {
namespace {

struct DateOrder {
  std::string_view setting;
  std::string_view picture;
};
constexpr std::array<DateOrder, 3> kDateOrders = {{{"0", "@d1"}, {"1", "@d5"}, {"2", "@d9"}}};
constexpr std::string_view kDefaultPicture = "@d1";
constexpr std::array<std::string_view, 3> kSeparators = {"_", ".", "-"};

}  // namespace

// Order "1" with separator "." gives "@d5" and then "@d5."; an order that matches no row keeps
// "@d1", and an unlisted separator adds nothing.
std::string ChooseDatePicture(std::string_view dateOrderSetting, std::string_view dateSeparatorSetting) {
  std::string picture(kDefaultPicture);
  for (const DateOrder& order : kDateOrders) {
    if (cwrun::CompareTexts(dateOrderSetting, order.setting) == 0) {
      picture = order.picture;
      break;
    }
  }
  // "/" is the pictures' own separator, so it is not appended.
  for (std::string_view separator : kSeparators) {
    if (cwrun::CompareTexts(dateSeparatorSetting, separator) == 0) {
      picture = std::string(cwrun::TrimTrailing(picture)) + std::string(separator);
      break;
    }
  }
  // The longest picture built here has four characters, so the limit cuts nothing unless the
  // tables grow.
  return picture.substr(0, kDatePictureLimit);
}

// Run calls this after the window is open, because the last step sets a property of one of its
// controls. The separator is kept in its fixed-size field first, and the picture is chosen from
// that stored text.
void RegionalCall::SetDatePicture() {
  DatePicture = kDefaultPicture;
  DateSeparatorSetting = cwrun::ReadIniEntry("Intl", "sDate", "", "");
  const std::string dateOrderSetting = cwrun::ReadIniEntry("Intl", "Idate", "", "");
  DatePicture = ChooseDatePicture(dateOrderSetting, DateSeparatorSetting.View());
  cwrun::SetProperty(0, regional_controls::kDateText, cwrun::kPropertyText, DatePicture);
}

}  // namespace veldrin
