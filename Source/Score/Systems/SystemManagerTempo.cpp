// CSystemManager: the tempo in force, carried from column to column by the
// tempo marks, tempo words and rubato marks of each column.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

namespace ov {

void CSystemManager::PropagateTempo()
{
    for (std::size_t column = 0; column + 1 < m_systems.size(); ++column) {
        const CSystem* system = m_systems[column];
        const ITempoChange* latest = nullptr;
        int latestTicks = 0;
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            const CMeasure* measure = system->GetMeasure(row);
            if (measure == nullptr)
                continue;
            for (const CScoreObject* object : measure->GetChunks()) {
                const auto* tempo = dynamic_cast<const ITempoChange*>(object);
                // Of marks at one time the first found stays.
                if (tempo != nullptr && (latest == nullptr || tempo->GetTicks() > latestTicks)) {
                    latest = tempo;
                    latestTicks = tempo->GetTicks();
                }
            }
        }
        m_systems[column + 1]->SetTempoInForce(latest != nullptr ? latest->GetTempo() : system->GetTempoInForce());
    }
}

} // namespace ov
