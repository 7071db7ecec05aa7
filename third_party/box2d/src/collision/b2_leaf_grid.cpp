// Tether's addition to Box2D: see b2_leaf_grid.h.
#include "box2d/b2_leaf_grid.h"
#include "box2d/b2_dynamic_tree.h"

#include <algorithm>
#include <math.h>

namespace
{
// Files boxes under the fixed square cells they cover, so that Query only has to look at a few
// cells. A leaf is held in the hash table's cells, in m_big when it covers too many of them, or in
// m_loose while it keeps moving; m_cellsOf records which, and Remove and Update rely on that
// record to find the entries. Update moves busy boxes to m_loose, and NextRound advances the round
// counter and files them back once they have kept still.
const float kCellSize = 8.0f;
const float kInvCellSize = 1.0f / kCellSize;
const int32 kMaxFiledCells = 16; // a leaf over more cells is kept in the list of big ones
} // namespace

inline int32 b2LeafGrid::Cell(float v)
{
	float c = v * kInvCellSize;
	// Far-off or broken coordinates all land in the outermost cells, which keeps every box
	// filed in a superset of the cells it meets.
	if (!(c > -1.0e8f)) return -100000000;
	if (!(c < 1.0e8f)) return 100000000;
	int32 i = int32(c); // toward zero: one less below zero, as floor gives
	// For v = -12, c is -1.5 and i is -1, which lies above c, so the cell is -2. For v = -8, c is
	// exactly -1 and stays.
	return float(i) > c ? i - 1 : i;
}

inline b2LeafGrid::Cells b2LeafGrid::Span(const b2AABB& aabb) const
{
	Cells c;
	c.x0 = Cell(aabb.lowerBound.x);
	c.y0 = Cell(aabb.lowerBound.y);
	c.x1 = Cell(aabb.upperBound.x);
	c.y1 = Cell(aabb.upperBound.y);
	// Cell's limits keep each difference within int32, but the product needs 64 bits. Four by four
	// cells are still filed; five by four make 20 and count as big.
	c.big = int64_t(c.x1 - c.x0 + 1) * int64_t(c.y1 - c.y0 + 1) > kMaxFiledCells;
	c.present = true;
	c.loose = -1;
	c.changed = m_round;
	return c;
}

inline std::vector<b2LeafGrid::Entry>* b2LeafGrid::Find(uint64_t key) const
{
	if (m_slots.empty()) return nullptr;
	size_t mask = m_slots.size() - 1;
	for (size_t i = Hash(key) & mask;; i = (i + 1) & mask)
	{
		const Slot& s = m_slots[i];
		if (!s.used) return nullptr;
		if (s.key == key) return const_cast<std::vector<Entry>*>(&s.entries);
	}
}

// The reference holds only until a later Make grows the table and moves the slots, so use it at
// once.
std::vector<b2LeafGrid::Entry>& b2LeafGrid::Make(uint64_t key)
{
	// At least half the slots stay unused, which is what ends the probing loops here and in Find.
	// With 512 of 1024 used, 2 * 513 is over 1024 and the table doubles, keeping the power of two
	// the mask needs.
	if (2 * (m_used + 1) > m_slots.size())
	{
		std::vector<Slot> old;
		old.swap(m_slots);
		m_slots.resize(old.empty() ? 1024 : 2 * old.size());
		m_used = 0;
		for (size_t i = 0; i < old.size(); ++i)
			if (old[i].used) Make(old[i].key).swap(old[i].entries);
	}
	size_t mask = m_slots.size() - 1;
	for (size_t i = Hash(key) & mask;; i = (i + 1) & mask)
	{
		Slot& s = m_slots[i];
		if (!s.used)
		{
			s.used = true;
			s.key = key;
			++m_used;
			return s.entries;
		}
		if (s.key == key) return s.entries;
	}
}

b2LeafGrid::Entry* b2LeafGrid::EntryOf(std::vector<Entry>& v, int32 proxyId)
{
	for (size_t i = 0; i < v.size(); ++i)
		if (v[i].id == proxyId) return &v[i];
	return nullptr;
}

void b2LeafGrid::Add(int32 proxyId, const b2AABB& aabb, const Cells& c)
{
	if (int32(m_cellsOf.size()) <= proxyId)
	{
		Cells none = {0, 0, -1, -1, false, false, -1, 0};
		m_cellsOf.resize(size_t(proxyId) + 1, none);
	}
	m_cellsOf[proxyId] = c;
	Entry e = {aabb, proxyId, c.x0, c.y0};
	if (c.big)
	{
		m_big.push_back(e);
		return;
	}
	for (int32 x = c.x0; x <= c.x1; ++x)
		for (int32 y = c.y0; y <= c.y1; ++y) Make(Key(x, y)).push_back(e);
}

// Looks for no earlier entry, so the id must not be present yet; Update copes with both cases.
void b2LeafGrid::Insert(int32 proxyId, const b2AABB& fatAABB) { Add(proxyId, fatAABB, Span(fatAABB)); }

void b2LeafGrid::Remove(int32 proxyId)
{
	if (proxyId < 0 || int32(m_cellsOf.size()) <= proxyId || !m_cellsOf[proxyId].present) return;
	Cells& c = m_cellsOf[proxyId];
	c.present = false;
	if (c.loose >= 0)
	{
		m_loose[c.loose] = m_loose.back();
		// When the removed entry is itself the last, this writes to c, so c.loose must be reset
		// afterwards.
		m_cellsOf[m_loose[c.loose].id].loose = c.loose;
		m_loose.pop_back();
		c.loose = -1;
		return;
	}
	if (c.big)
	{
		*EntryOf(m_big, proxyId) = m_big.back();
		m_big.pop_back();
		return;
	}
	for (int32 x = c.x0; x <= c.x1; ++x)
		for (int32 y = c.y0; y <= c.y1; ++y)
		{
			// A cell left empty keeps its slot, so probe chains running through it stay whole.
			std::vector<Entry>& v = *Find(Key(x, y));
			*EntryOf(v, proxyId) = v.back();
			v.pop_back();
		}
}

void b2LeafGrid::Update(int32 proxyId, const b2AABB& fatAABB)
{
	if (proxyId < int32(m_cellsOf.size()) && m_cellsOf[proxyId].present)
	{
		Cells& c = m_cellsOf[proxyId];
		// True for a change in this round or the one before: a box filed in round 7 and updated in
		// round 8 may go loose, one updated in round 9 is refiled.
		bool again = m_round - c.changed <= 1;
		c.changed = m_round;
		if (c.loose >= 0)
		{
			m_loose[c.loose].aabb = fatAABB;
			return;
		}
		if (again && m_loose.size() < e_maxLoose)
		{
			Remove(proxyId);
			c.present = true;
			c.loose = int32(m_loose.size());
			Entry e = {fatAABB, proxyId, 0, 0};
			m_loose.push_back(e);
			return;
		}
	}
	Cells now = Span(fatAABB);
	if (proxyId < int32(m_cellsOf.size()) && m_cellsOf[proxyId].present)
	{
		const Cells& was = m_cellsOf[proxyId];
		if (was.x0 == now.x0 && was.y0 == now.y0 && was.x1 == now.x1 && was.y1 == now.y1)
		{
			// The same cells: only the box filed in each changes.
			if (was.big)
			{
				EntryOf(m_big, proxyId)->aabb = fatAABB;
				return;
			}
			for (int32 x = was.x0; x <= was.x1; ++x)
				for (int32 y = was.y0; y <= was.y1; ++y) EntryOf(*Find(Key(x, y)), proxyId)->aabb = fatAABB;
			return;
		}
		Remove(proxyId);
	}
	Add(proxyId, fatAABB, now);
}

void b2LeafGrid::NextRound()
{
	++m_round;
	// Runs backwards because Remove moves the last entry into slot i, and that one has already
	// been looked at.
	for (size_t i = m_loose.size(); i-- > 0;)
	{
		int32 id = m_loose[i].id;
		if (m_round - m_cellsOf[id].changed <= uint32_t(e_stillRounds)) continue;
		b2AABB aabb = m_loose[i].aabb;
		uint32_t changed = m_cellsOf[id].changed;
		Remove(id);
		Cells c = Span(aabb);
		// Span stamped the current round. Without the older one, a single move soon after would
		// pass for a repeated one and send the box loose again.
		c.changed = changed;
		Add(id, aabb, c);
	}
}

void b2LeafGrid::Clear()
{
	m_cellsOf.clear();
	m_slots.clear();
	m_used = 0;
	m_big.clear();
	m_loose.clear();
}

// Appends to out without clearing it. False means the box covers too many cells and nothing was
// searched, so the caller must find the overlaps another way.
bool b2LeafGrid::Query(const b2AABB& aabb, std::vector<int32>& out) const
{
	Cells q = Span(aabb);
	if (int64_t(q.x1 - q.x0 + 1) * int64_t(q.y1 - q.y0 + 1) > e_maxQueryCells) return false;
	// A box in one cell meets each of its leaves there only.
	const bool oneCell = q.x0 == q.x1 && q.y0 == q.y1;
	for (int32 x = q.x0; x <= q.x1; ++x)
		for (int32 y = q.y0; y <= q.y1; ++y)
		{
			const std::vector<Entry>* cell = Find(Key(x, y));
			if (!cell) continue;
			// For a box over x 3 to 6, y 0 to 1 and a leaf over x 2 to 4, y 1 to 1, the leaf is
			// taken in cell (3, 1) and skipped in (4, 1).
			for (const Entry *e = cell->data(), *end = e + cell->size(); e != end; ++e)
			{
				// Met once: in the first cell that the leaf and the box share.
				if (!oneCell && (x != b2Max(q.x0, e->x0) || y != b2Max(q.y0, e->y0))) continue;
				if (b2TestOverlap(e->aabb, aabb)) out.push_back(e->id);
			}
		}
	for (const Entry *e = m_big.data(), *end = e + m_big.size(); e != end; ++e)
		if (b2TestOverlap(e->aabb, aabb)) out.push_back(e->id);
	for (const Entry *e = m_loose.data(), *end = e + m_loose.size(); e != end; ++e)
		if (b2TestOverlap(e->aabb, aabb)) out.push_back(e->id);
	return true;
}
