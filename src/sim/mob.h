#pragma once
// MOB: every creature, the avatar and the monsters. The kind (MOB_DEF) gives name, look,
// attacks and behaviour; the MOB holds one individual's state and its pack, in which its
// status effects are items. A creature is the avatar exactly when its level says so.
//
// The class is declared here whole; its bodies are split by job:
//   mob.cpp (creation, copies, attributes, friendship, collisions), mob_inventory.cpp (the
//   pack), mob_equip.cpp (equipment and the full pack), mob_message.cpp (messages, events,
//   enemies in view), mob_attack.cpp and mob_range.cpp (the attacks it fights with),
//   mob_record.cpp (the saved-game record), describe.cpp (names, descriptions, text
//   variables), and the files of actions, combat, upkeep, questions, AI, yells and ranged
//   attacks.

#include "core/buf.h"
#include "core/grammar.h"
#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "world/pos.h"

#include <iosfwd>

class ITEM;
class MAP;

typedef unsigned char u8;

// Yell kinds a creature can have heard.
constexpr int MOB_NUMYELLS = 10;
// Most non-status items a pack holds; the rest is dropped.
constexpr int MOB_MAXPACK = 15;
// Size of the creature record without its name and its items.
constexpr int MOB_RECORDFIXED = 4 + 4 + 165;

class MOB
{
public:
    MOB();
    // Clears the level's avatar pointer when it is the avatar; leaves its square; deletes
    // its pack.
    ~MOB();
    MOB(const MOB &) = delete;
    MOB &operator=(const MOB &) = delete;

    // --- Creation and copies ---
    static MOB *create(MOB_NAMES kind);
    // A random monster for a room of the given cube face; null when no kind qualifies.
    static MOB *createNPC(int depth);
    // A deep copy for a level snapshot. The collision bookkeeping is left empty: it points
    // into the source level.
    MOB *copy() const;
    // Makes this creature such a copy of src, in place, reusing the items of its pack.
    void copyFrom(const MOB &src);
    void setMap(MAP *map);
    // Every position invalid, no square's list touched, and no longer swallowed.
    void clearAllPos();
    void setPos(POS pos);

    // --- The saved-game record ---
    void save(std::ostream &os) const;
    // Null (nothing kept) for a damaged record.
    static MOB *load(std::istream &is);

    // --- Attributes ---
    MOB_NAMES getDefinition() const { return myDefinition; }
    MOB_DEF *defn() const;
    POS getPos() const { return myPos; }
    MAP *getMap() const { return myPos.map(); }
    int getUID() const { return myUID; }
    int getHP() const { return myHP; }
    int getMP() const { return myMP; }
    int getLevel() const { return myLevel; }
    bool isAvatar() const;
    bool isSwallowed() const { return mySwallowed; }
    int getMaxHP() const;
    int getMaxMP() const;
    void gainHP(int n);
    void gainMP(int n);
    void gainLevel();
    int getFood() const { return myFood; }
    int getMaxFood() const { return 1000; }
    void gainFood(int n) { myFood += n; }
    void eatFood(int n);
    VERB_PERSON getPerson() const;
    BUF getRawName() const;
    AI_NAMES getAI() const;
    int getRangedRange() const;
    void getLook(u8 &symbol, ATTR_NAMES &attr) const;
    void getRangedLook(u8 &symbol, ATTR_NAMES &attr) const;
    ELEMENT_NAMES getRangedElement() const;
    const char *getRangedWeaponName() const;
    int getRangedDamage() const;
    void triggerManaUse(SPELL_NAMES spell, int mana);

    // --- Inventory (first means first in pack order) ---
    void addItem(ITEM *item);
    // The caller owns the item afterwards.
    void removeItem(ITEM *item, bool silent);
    bool hasItem(ITEM_NAMES kind) const;
    ITEM *lookupItem(ITEM_NAMES kind) const;
    ITEM *getItemFromId(int uid) const;
    ITEM *getRandomItem() const;
    ITEM *lookupWeapon() const;
    ITEM *lookupWand() const;
    ITEM *lookupArmour() const;
    ITEM *lookupRing() const;
    ITEM *giftItem(ITEM_NAMES kind);
    void gainGold(int n);
    int getGold() const;
    void loseTempItems();
    void loseAllItems();
    // One item off a stack (the whole item when fewer than two); the caller owns it.
    ITEM *splitStack(ITEM *item);
    bool hasSurplusItems() const;
    int numSurplusRange() const;
    // Monsters choose their equipment; everyone drops what the pack cannot hold.
    void updateEquippedItems();

    // --- Friendship, visibility, collisions ---
    bool isFriends(const MOB *other) const;
    void getVisibleEnemies(PTRLIST<MOB *> &list) const;
    bool hasVisibleEnemies() const;
    int numberMeleeHostiles() const;
    void setCollisionTarget(MOB *target);
    void clearCollision();

    // --- Messages and events (shown when it is the avatar or in the avatar's view) ---
    bool isVisibleToAvatar() const;
    void formatAndReport(const char *fmt);
    void formatAndReport(const char *fmt, const char *objectText);
    void formatAndReport(const char *fmt, MOB *object);
    void formatAndReport(const char *fmt, ITEM *object);
    void formatAndReport(BUF fmt);
    void postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr, const char *text);

    // --- Names, descriptions and text variables ---
    BUF getName() const;
    BUF getLongDescription() const;
    void setupTextVariables() const;
    int lookupRingName() const;
    static BUF buildEffectDescr(EFFECT_NAMES effect);
    static BUF buildAttackDescr(ATTACK_NAMES attack);
    static BUF buildSpellDescr(SPELL_NAMES spell);
    static BUF buildSpecialDescr(MOB_NAMES kind);

    // --- Actions (each true when the turn was used) ---
    bool actionBump(int dx, int dy);
    bool actionWalk(int dx, int dy);
    bool actionClimb();
    bool actionMeditate();
    bool actionSearch(bool quiet);
    bool actionPickup(ITEM *item);
    void actionPickup();
    bool actionDrop(ITEM *item);
    bool actionDropSurplus();
    bool actionDropButOne(ITEM *item);
    bool actionWear(ITEM *item);
    bool actionEat(ITEM *item);
    bool actionQuaff(ITEM *item);
    bool actionBreak(ITEM *item);
    bool actionRotate(int angle);
    bool actionChat(int dx, int dy);
    bool actionPortalFire(int dx, int dy, int slot);
    bool buildPortalAtLocation(POS p, int slot) const;
    void move(POS pos, bool keepAngle);
    void meditateMove(POS pos);
    void reportSquare(POS pos);
    void stopRunning();
    // stopRunning() at the start of an action on an item of the pack: the item, or null when
    // it was the Running status that the stop deleted.
    ITEM *stopRunningFor(ITEM *item);
    bool canMove(POS pos, bool checkMob) const;
    bool canMoveDir(int dx, int dy, bool checkMob) const;
    void searchOffset(int dx, int dy, bool quiet);

    // --- Combat, damage and effects ---
    static int evaluateDistribution(int n, DISTRIBUTION_NAMES distribution);
    int evaluateAttackDamage(ATTACK_NAMES attack) const;
    bool evaluateWillHit(ATTACK_NAMES attack, MOB *target) const;
    ATTACK_NAMES getMeleeAttack() const;
    ELEMENT_NAMES getMeleeElement() const;
    const char *getMeleeVerb() const;
    int evaluateMeleeDamage() const;
    bool evaluateMeleeWillHit(MOB *target) const;
    const char *getMeleeWeaponName() const;
    int getDamageReduction() const;
    bool actionMelee(int dx, int dy);
    // True when the damage killed this creature.
    bool applyDamage(MOB *attacker, int damage, ELEMENT_NAMES element, ATTACKSTYLE_NAMES style,
                     bool silent);
    void kill(MOB *killer);
    bool applyEffect(MOB *source, EFFECT_NAMES effect, ATTACKSTYLE_NAMES style);

    // --- Turn upkeep: true when the creature loses this tick ---
    bool aiForcedAction();

    // --- Questions during play ---
    void ensureNamed();
    void ensureAI();
    void ensureRarity();
    void ensureHitPoints();
    void ensureDamageReduction();
    void ensureSpecial();
    void ensureLoot();
    void ensureCorpseChance();
    void ensureMeleeAttack();
    void ensureRange();
    void ensureSpell(SPELL_NAMES spell);

    // --- Monster AI ---
    bool aiDoAI();
    bool aiDoAIType(AI_NAMES ai);
    bool aiAcquireTarget(MOB *m);
    bool aiAcquireAvatar();
    bool aiCharge(MOB *m, AI_NAMES mode, bool orthogonalOnly);
    bool aiRangeAttack(MOB *m);
    bool canTargetAtRange(POS p) const;
    bool aiMoveTo(POS goal, bool orthogonalOnly);
    bool aiFlankTo(POS goal);
    bool aiPathFindTo(POS goal, bool avoidMobs);
    bool aiPathFindTo(POS goal);
    bool aiPathFindToAvoid(POS goal, MOB *avoid, bool avoidMobs);
    bool aiPathFindToAvoid(POS goal, MOB *avoid);
    bool aiKillPathTo(MOB *m);
    bool aiFleeFrom(POS threat, bool sameRoom);
    bool aiFleeFromSafe(POS threat, bool avoidShots, bool checkMob);
    bool aiFleeFromSafe(POS threat, bool avoidShots);
    bool aiFleeFromAvatar();
    bool aiRandomWalk(bool orthogonalOnly, bool sameRoom);
    bool aiStraightLine();
    bool aiDoMouse();
    bool aiDoRat();
    bool aiDoOrc();
    ITEM *aiLikeMoreWeapon(ITEM *a, ITEM *b) const;
    ITEM *aiLikeMoreArmour(ITEM *a, ITEM *b) const;
    ITEM *aiLikeMoreWand(ITEM *a, ITEM *b) const;
    bool aiWantsItem(ITEM *item) const;
    bool aiWantsAnyMoreItems() const;
    bool aiBattlePrep();
    bool aiDestroySomethingGood(MOB *denyee);
    bool aiAvoidDirection(int dx, int dy) const;
    bool aiTwitch(MOB *m);
    bool aiTactics(MOB *m);

    // --- Yells and speech ---
    bool actionYell(YELL_NAMES kind);
    void doShout(const char *text);
    void doEmote(const char *text);
    void aiTrySpeaking();

    // --- Ranged attacks, spells and throwing ---
    // Generic over the operation applied to each square reached; always true.
    template <typename OP>
    bool doRangedAttack(int range, int area, int dx, int dy, u8 symbol, ATTR_NAMES attr,
                        const char *verb, OP &op);
    bool actionFire(int dx, int dy);
    bool actionCast(SPELL_NAMES spell, int dx, int dy);
    bool actionThrow(ITEM *item, int dx, int dy);

    MOB_NAMES myDefinition;
    BUF myName;
    POS myPos;
    POS myMeditatePos;
    int myDeathCount;
    PTRLIST<ITEM *> myInventory;
    POS myTarget;
    int myFleeCount;
    int myTicksSinceHurt;
    int myCountdown;
    bool mySwallowed;
    bool myHeardYell[MOB_NUMYELLS];
    bool myHeardYellInRoom[MOB_NUMYELLS];
    bool myReacted;
    bool myReserved1;
    bool myWitnessedDeath;
    bool myReserved2;
    bool myAngry;
    int myAIDirection;
    POS myHome;
    int myHP;
    int myMP;
    int myFood;
    int myLevel;
    int mySearchRadius;
    int myReserved3;
    int myUID;
    MOB *myCollisionTarget;
    PTRLIST<MOB *> myColliders;
    bool mySkipTurn;
    bool myDelayPending;
    bool myResting;
    int myDelayIndex;
    int myReserved4;
    int myRangeRecharge;
    bool myEscaped;
    int myRunAngle;
    int myRunSteps;
};

// A random text of the yell kind (a literal), null for any other value.
const char *getYellMessage(YELL_NAMES kind);

// The weights of the monsters' equipment choice.
double avatar_weight_weapon(ITEM *item);
double avatar_weight_wand(ITEM *item);
double aiWeightedDist(double dist, double avoidDist);
