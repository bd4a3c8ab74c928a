// Prints the conversion of the melody on standard input, for the session
// test to compare the window's result with.
#include <iostream>
#include <iterator>
#include <string>

#include "melody.h"

int main() {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::cout << ConvertMelody(text);
  return 0;
}
