// Boost.JSON compiled into the program: the cross build has no prebuilt
// Boost library to link.
#include <boost/json/src.hpp>
