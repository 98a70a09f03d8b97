#ifndef CVNCOMMONTOOLS_CVNEXPORT_H
#define CVNCOMMONTOOLS_CVNEXPORT_H

// Marks the classes that applications may use; everything else in the
// library is hidden (the library is built with -fvisibility=hidden).
#define CVN_EXPORT __attribute__((visibility("default")))

#endif
