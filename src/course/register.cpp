/*
 * Ties the road objects' classes to the names content uses for them. Apart from scissors, they are
 * registered without callable methods and act through their own component callbacks.
 */
#include "course/register.h"

#include "course/Deadend.h"
#include "course/RoadColor.h"
#include "course/balzam.h"
#include "course/dryer.h"
#include "course/emmiter.h"
#include "course/invisiondelete.h"
#include "course/roadgenerate.h"
#include "course/scissors.h"
#include "course/startspin.h"
#include "course/stoprandom.h"
#include "course/trimmer.h"
#include "platform/scene/registry.h"

namespace tr {

void register_course_components(ComponentRegistry& registry) {
  // These two methods are exposed so that content can call them by name; the strings must stay the
  // same even if the functions are renamed.
  registry.add<scissors>("scissors")
      .method("oncollider", &scissors::oncollider)
      .method("offcollider", &scissors::offcollider);
  registry.add<trimmer>("trimmer");
  registry.add<dryer>("dryer");
  registry.add<balzam>("balzam");
  registry.add<startspin>("startspin");
  registry.add<stoprandom>("stoprandom");
  registry.add<Deadend>("Deadend");
  registry.add<emmiter>("emmiter");
  registry.add<invisiondelete>("invisiondelete");
  registry.add<roadgenerate>("roadgenerate");
  registry.add<RoadColor>("RoadColor");
}

}  // namespace tr
