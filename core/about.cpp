// The Application method AboutVelkara: the logo is loaded once through the
// host's image loader and kept as 32-bit pixels; then the About box shows it
// with the about text.
#include <string.h>

#include "about.h"
#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/lifecycle.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"

const char AboutText[] =
    "\n"
    "\033n\033b\033uVelkara 2.1\n"
    "\033n\033i- Real windows for Corvantis scripts -\n"
    "\033n(C) 2019-2021 by the Velkara developers\n"
    "\n"
    "\033nPlatform: Linux [32-bit]\n"
    "\033nBuild date: 24.10.21\n"
    "\n"
    "\033n-----------------------------\n"
    "\n"
    "\033nContact:\n"
    "\033nvelkara@velkara-toolkit.org\n"
    "\033nhttps://www.velkara-toolkit.org/\n"
    "\n"
    "\033n-----------------------------\n"
    "\n"
    "\033nThanks go to:\n"
    "\033nMarit Ellingsen\n"
    "\033nTomasz Wierzbicki\n"
    "\033nAnneke de Vries\n"
    "\033nJoaquin Ferrer\n"
    "\033nHelga Brandstetter\n"
    "\033nOwen Pritchard\n"
    "\n"
    "\033n-----------------------------\n"
    "\n"
    "This software uses wxWidgets, (C) 1992-2021 Julian Smart, Vadim Zeitlin, Stefan Csomor, "
    "Robert Roebling and the other wxWidgets contributors.\n"
    "This software uses expat, (C) 1998-2000 Thai Open Source Software Center Ltd and Clark "
    "Cooper, (C) 2001-2021 the Expat maintainers.\n"
    "\n"
    "\033n-----------------------------\n"
    "\n"
    "\033bTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
    "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
    "PARTICULAR PURPOSE AND NONINFRINGEMENT. THE ENTIRE RISK AS TO THE QUALITY AND "
    "PERFORMANCE OF THE SOFTWARE IS WITH YOU. SHOULD THE SOFTWARE PROVE DEFECTIVE, YOU "
    "ASSUME THE COST OF ALL NECESSARY SERVICING, REPAIR OR CORRECTION. NO ORAL OR WRITTEN "
    "INFORMATION OR ADVICE GIVEN BY THE AUTHORS SHALL CREATE A WARRANTY. THE AUTHORS DO NOT "
    "WARRANT THAT THE SOFTWARE WILL MEET ANY REQUIREMENTS OR THAT ITS OPERATION WILL BE "
    "UNINTERRUPTED OR ERROR FREE.\n"
    "\n"
    "\033bIN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, "
    "DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, "
    "ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN "
    "THE SOFTWARE, INCLUDING ANY LOSS OF DATA, PROFITS OR USE, EVEN IF ADVISED OF THE "
    "POSSIBILITY OF SUCH DAMAGE. IN NO CASE SHALL THE AUTHORS BE LIABLE FOR ANY SPECIAL, "
    "INCIDENTAL, INDIRECT OR CONSEQUENTIAL DAMAGES WHATSOEVER, INCLUDING DAMAGES FOR LOSS OF "
    "BUSINESS INFORMATION, BUSINESS INTERRUPTION OR ANY OTHER PECUNIARY LOSS, ARISING OUT OF "
    "THE USE OF OR INABILITY TO USE THE SOFTWARE OR OF ANY PROGRAM WRITTEN WITH IT.";

// The loaded logo ("aboutimg", host memory), kept until FreeLibrary.
static uint32_t *AboutPixels;
static int AboutWidth, AboutHeight;

void FreeAboutImage(void) {
  HostFree(AboutPixels);
  AboutPixels = NULL;
  AboutWidth = AboutHeight = 0;
}

// Calls the script global name with the arguments on top of the stack.
static int CallGlobal(CvVM vm, const char *name, int nargs, int nresults) {
  CvVMTable *v = HostApi->VM;
  v->GetField(vm, CV_GLOBALSINDEX, name);
  // The function goes below its arguments.
  int top = v->GetTop(vm);
  for (int i = 0; i < nargs; i++) v->PushValue(vm, top - nargs + i);
  return v->CallProtected(vm, nargs, nresults, 0);
}

// Hands the PNG to the script as a virtual file, loads it at the scale and
// keeps its pixels. 0, 1000, or the script's error.
static int LoadLogo(CvVM vm) {
  CvVMTable *v = HostApi->VM;
  int large = ScaleFactor >= 2.0;
  const unsigned char *png = large ? AboutLogoLarge : AboutLogoSmall;
  size_t size = large ? sizeof AboutLogoLarge : sizeof AboutLogoSmall;
  double scale = large ? ScaleFactor - 1.0 : ScaleFactor;

  int base = v->GetTop(vm);
  if (!v->CheckStack(vm, 6)) return HOSTERR_NOMEM;
  v->PushBytes(vm, png, size);
  v->PushString(vm, "logo.png");
  int error = CallGlobal(vm, "definevirtualfilefromstring", 2, 1);
  if (error) {
    v->SetTop(vm, base);
    return error;
  }
  // The name stays on the stack (and alive) until the file is undefined.
  const char *name = v->Type(vm, -1) == CV_TSTRING ? v->ToString(vm, -1, NULL) : NULL;
  error = name ? 0 : HOSTERR_WRONG_USAGE;
  if (!error) {
    CvTag tags[4] = {{1, 1}, {2, (intptr_t)&scale}, {3, 1}, {0, 0}};
    int width = 0, height = 0, extra = 0;
    void *image = HostLoadImageFile(name, tags, &width, &height, &extra);
    // A picture of no pixels, or of more than a bitmap can hold, is no logo.
    if (!image || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
      error = HOSTERR_NOMEM;
    } else {
      const uint32_t *pixels = HostGetImagePixels(image);
      size_t bytes = (size_t)width * height * sizeof(uint32_t);
      uint32_t *copy = pixels ? (uint32_t *)HostAlloc(bytes, "aboutimg") : NULL;
      if (copy) {
        memcpy(copy, pixels, bytes);
        AboutPixels = copy;
        AboutWidth = width;
        AboutHeight = height;
      } else {
        error = HOSTERR_NOMEM;
      }
    }
    if (image) HostFreeImageFile(image);
    // The virtual file goes whatever happened to the load; its own failure
    // does not matter once the pixels are ours.
    v->PushValue(vm, -1);
    CallGlobal(vm, "undefinevirtualstringfile", 1, 0);
  }
  v->SetTop(vm, base);
  return error;
}

int AboutVelkara(CvVM vm) {
  if (!AboutPixels) {
    int error = LoadLogo(vm);
    if (error) return error;
  }
  return CoreDisplayCalls.ShowAboutDialog(AboutPixels, AboutWidth, AboutHeight, AboutText);
}
