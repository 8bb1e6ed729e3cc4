/*
 * Hands the caller's registry to each folder's register function in turn; a new folder with
 * components of its own needs a call in this list.
 */
#include "play/game_components.h"

#include "app/register.h"
#include "course/register.h"
#include "crowd/register.h"
#include "flow/register.h"
#include "runner/register.h"
#include "shop/register.h"

namespace tr {

void register_game_components(ComponentRegistry& registry) {
  register_runner_components(registry);
  register_flow_components(registry);
  register_course_components(registry);
  register_crowd_components(registry);
  register_app_components(registry);
  register_shop_components(registry);
}

}  // namespace tr
