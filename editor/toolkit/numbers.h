#pragma once
// Numbers on screen follow the user's locale: the windows show them with the locale's decimal
// separator and read typed texts with it (the document layer also understands ".").

namespace miboedit::tk {

// The locale's decimal separator, or "." when it is not a single plain character.
char decimalSeparator();

}  // namespace miboedit::tk
