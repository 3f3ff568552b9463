#pragma once

// The decimal separator the conversions use: the user's locale's, as the application last
// read it; '.' until it has.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
