/*
 * Leaves escaping and cutting to the runtime, fixing the quote mark.
 */
#include "host/quote.h"

#include "runtime/base/message_text.h"

namespace veldrin_host {

std::string Quote(std::string_view text) { return cwrun::QuoteForMessage(text, '\''); }

}  // namespace veldrin_host
