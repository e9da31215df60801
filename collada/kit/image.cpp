#include "collada/kit/image.h"

#include "collada/kit/document.h"

namespace kit {

void ReadImageLibrary(FCDocument&, const xmlNode*) {}
void WriteImageLibrary(const FCDocument&, xmlNode*) {}

}  // namespace kit
