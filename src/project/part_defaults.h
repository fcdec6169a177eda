#pragma once
// What a new part row starts with: taken over from the last part row posted
// and from the customer selector of the part toolbar.

#include <string>

namespace tesselo {

struct PartDefaults {
  int rotation = 0;
  std::string nameE;
  std::string zakaz;
  std::string dateO;  // short date text; a text that is no valid date leaves a new row's date empty
  std::string note;
};

}  // namespace tesselo
