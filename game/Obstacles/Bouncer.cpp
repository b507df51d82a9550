#include "game/Obstacles/Bouncer.h"

#include "game/Audio/HapticManager.h"
#include "game/Core/SimplePoolHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"

using namespace roll;

void Bouncer::Awake() {
  SimplePool<ParticleSystem>& pool = SimplePoolHelper::GetPool<ParticleSystem>(kPoolName);
  pool.OnPush = [](ParticleSystem* effect) { effect->gameObject()->SetActive(false); };
  pool.OnPop = [](ParticleSystem* effect) {
    effect->gameObject()->SetActive(true);
    effect->Play();
  };
  // The pool outlives this bouncer and its scene, so its creation function holds the template
  // (kept for the whole run) and never the bouncer itself.
  pool.CreateFunction = [burst = bounceParticle](ParticleSystem*) -> ParticleSystem* {
    // The pool outlives the loaded content too: once the templates are gone it makes nothing.
    if (!burst) return nullptr;
    GameObject* copy = Instantiate(*burst);
    if (auto* effect = copy->GetComponentInChildren<ParticleSystem>(true)) return effect;
    Object::Destroy(copy);
    return nullptr;
  };
  pool.Populate(1);
}

void Bouncer::Start() {
  const int player = LayerMask::NameToLayer("Player");
  const int bot = LayerMask::NameToLayer("Bot");
  for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
    const int layer = body->gameObject()->layer();
    if (layer == player || layer == bot) rbDictionary[body->transform()] = body;
  }
}

void Bouncer::Bounce(const Collision& collision) {
  auto it = rbDictionary.find(Ref<Transform>(collision.transform));
  if (it == rbDictionary.end() || !it->second) return;
  // A report without contact points (a contact that has ended) has no surface to push from.
  if (collision.contacts.empty()) return;
  Rigidbody* body = it->second.get();

  // Contacts are reported on the bouncer's side: the normal points from the racer into it.
  const Vector3 n = collision.contacts.front().normal;
  const Vector3 d = bounceVector.normalized();
  body->AddForce(d * bounceForce - n * bounceForce, ForceMode::Impulse);

  if (body->gameObject()->layer() == LayerMask::NameToLayer("Player")) {
    OnPlayerBounceAudio.Raise();
    if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSelection();
  }

  if (ParticleSystem* effect = SimplePoolHelper::Pop<ParticleSystem>(kPoolName))
    effect->transform()->SetPosition(body->transform()->position() + bounceParticleOffset);
}

// clang-format off
void Bouncer::Reflect(TypeBuilder<Bouncer>& t) {
  t.Field("bounceVector", &Bouncer::bounceVector)
      .Field("bounceForce", &Bouncer::bounceForce).Min(0)
      .Field("bounceParticle", &Bouncer::bounceParticle).Required()
      .Field("bounceParticleOffset", &Bouncer::bounceParticleOffset)
      .Operation("Bounce", &Bouncer::Bounce);
}
// clang-format on

ROLL_COMPONENT(Bouncer, roll::Component)
