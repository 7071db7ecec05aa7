// Tether's addition to Box2D: a uniform grid over the broad phase's leaves, beside its tree.
// The grid finds the leaves that overlap a small box (a short ray's) faster than the tree's
// walk does, where the tree's boxes overlap a lot; the tree still orders them
// (b2DynamicTree::GetOrderKey), so that the broad phase visits the same leaves in the same
// order as the tree's own walk would.
#ifndef B2_LEAF_GRID_H
#define B2_LEAF_GRID_H

#include "b2_api.h"
#include "b2_collision.h"

#include <stdint.h>
#include <vector>

class b2DynamicTree;

class B2_API b2LeafGrid
{
public:
	/// Boxes that would touch more cells than this are looked up in the tree instead.
	enum { e_maxQueryCells = 100 };

	void Insert(int32 proxyId, const b2AABB& fatAABB);
	void Remove(int32 proxyId);
	void Update(int32 proxyId, const b2AABB& fatAABB);
	void Clear();
	/// A round of changes begins (the broad phase's changes of one step).
	void NextRound();

	/// Appends to `out` every leaf whose fat box overlaps `aabb`, each once, as b2TestOverlap
	/// decides; false (and nothing appended) when the box is too large for the grid.
	bool Query(const b2AABB& aabb, std::vector<int32>& out) const;

private:
	struct Cells
	{
		int32 x0, y0, x1, y1;
		bool big;
		bool present;
		int32 loose; // its place in m_loose, or -1
		uint32_t changed; // the round of its last change
	};
	// A leaf as filed in a cell: its fat box and where its cells start, so that a query meets
	// it in one cell only (the first that both share) and need not read the tree.
	struct Entry
	{
		b2AABB aabb;
		int32 id;
		int32 x0, y0;
	};

	static int32 Cell(float v);
	static uint64_t Key(int32 x, int32 y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
	Cells Span(const b2AABB& aabb) const;
	void Add(int32 proxyId, const b2AABB& aabb, const Cells& c);
	static Entry* EntryOf(std::vector<Entry>& v, int32 proxyId);

	// The cells in use, by key, open addressed; a cell once made stays (empty) for good.
	struct Slot
	{
		uint64_t key;
		bool used;
		std::vector<Entry> entries;
		Slot() : key(0), used(false) {}
	};
	static size_t Hash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 40); }
	std::vector<Entry>* Find(uint64_t key) const;
	std::vector<Entry>& Make(uint64_t key);

	std::vector<Cells> m_cellsOf; // by proxy id
	std::vector<Slot> m_slots;
	size_t m_used = 0;
	std::vector<Entry> m_big; // leaves that touch too many cells to be filed in each
	// Leaves that change round after round (shots, mostly: they move every step). A few are
	// cheaper to look through at each query than to take out of their cells and file again at
	// each move. A leaf joins them at its second change in two rounds while there is room,
	// and is filed in cells again once it has kept still for e_stillRounds.
	enum { e_maxLoose = 32, e_stillRounds = 8 };
	std::vector<Entry> m_loose;
	uint32_t m_round = 0;
};

#endif
