#pragma once

// True when the output is the input, as cat sees it: both are the same regular file, with
// input left to read. Answers written there would be read back as requests, and so on.
bool InputIsOutput(int input, int output);
