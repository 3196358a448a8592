/*
 * Sends a glyph's features down a tree of two-class linear machines and returns the text of the
 * leaf reached. Setup fills in children, texts and labels, then Bind points the node at its model
 * and AllocateKernelValues sizes the buffer from it. Walk then runs Predict, which runs Decide, at
 * each node on the path and compares the result with label A to choose the side.
 */
#include "Recognition/ocr/SVM.h"

#include "Recognition/Vector.h"
#include "Recognition/ocr/SVMModelData.h"

#include <algorithm>
#include <cmath>

namespace ov {

CSVM::CSVM() = default;

CSVM::~CSVM()
{
    delete m_pChildA;
    delete m_pChildB;
}

// Takes ownership without deleting an earlier child, so it is meant to be called once per node.
void CSVM::SetChildA(CSVM* child)
{
    m_pChildA = child;
}

void CSVM::SetChildB(CSVM* child)
{
    m_pChildB = child;
}

void CSVM::SetTexts(const char* textA, const char* textB)
{
    m_textA = textA;
    m_textB = textB;
}

void CSVM::SetLabels(std::int32_t labelA, std::int32_t labelB)
{
    m_labelA = labelA;
    m_labelB = labelB;
}

// Copies pointers only, so the model data must outlive the node. An unknown name leaves m_l at 0,
// which Decide answers with 0.
void CSVM::Bind(const CSVMModelData& data, const char* name)
{
    const TSVMModel* model = data.Find(name);
    if (model == nullptr)
        return;
    m_l = model->l;
    m_pLabels = model->labels;
    m_pCounts = model->counts;
    m_pRho = model->rho;
    m_pSupportVectors = model->supportVectors;
    m_pCoefficients = model->coefficients;
}

// Needs Bind first, because the length is the model's support-vector count.
void CSVM::AllocateKernelValues()
{
    m_pKernelValues = std::make_unique<double[]>(static_cast<std::size_t>(std::max(m_l, 0)));
}

void CSVM::FreeKernelValues()
{
    m_pKernelValues.reset();
}

// Computes the sum of coefficient times dot product over the support vectors, minus rho. `values`
// must hold kGlyphFeatureCount entries.
double CSVM::Decide(const double* values)
{
    if (m_l < 1 || m_pLabels == nullptr || !m_pKernelValues)
        return 0.0;
    for (int k = 0; k < m_l; ++k) {
        const double* vector = m_pSupportVectors + static_cast<std::size_t>(k) * kGlyphFeatureCount;
        double kernel = 0.0;
        for (int i = 0; i < kGlyphFeatureCount; ++i)
            kernel += vector[i] * values[i];
        m_pKernelValues[k] = kernel;
    }
    // The first class's terms, then the second's, as the model was trained.
    double sum = 0.0;
    // The per-class counts add up to m_l, so the two loops use each kernel value once: with counts
    // 2 and 3, k runs 0 to 1, then 2 to 4.
    const int first = m_pCounts[0];
    for (int k = 0; k < first; ++k)
        sum += m_pCoefficients[k] * m_pKernelValues[k];
    for (int k = first; k < m_l; ++k)
        sum += m_pCoefficients[k] * m_pKernelValues[k];
    sum -= *m_pRho;
    return sum > 0.0 ? m_pLabels[0] : m_pLabels[1];
}

int CSVM::Predict(const CVector& features)
{
    // Zero-filled so that a short vector reads as 0 in its missing places; features beyond the
    // count are ignored.
    double values[kGlyphFeatureCount] = {};
    const int count = std::min(features.GetSize(), kGlyphFeatureCount);
    for (int i = 0; i < count; ++i)
        values[i] = features.GetAt(i);
    return static_cast<int>(std::trunc(Decide(values)));
}

CString CSVM::Walk(const CVector& features, bool markRejects)
{
    const bool sideA = Predict(features) == m_labelA;
    CSVM* child = sideA ? m_pChildA : m_pChildB;
    if (child != nullptr)
        return child->Walk(features, markRejects);
    // Only a missing child on the chosen side gets here. With texts "*" and "o", side B returns
    // "o", while side A returns "*o" when rejects are marked and "o" when not.
    const CString& text = sideA ? m_textA : m_textB;
    const CString& other = sideA ? m_textB : m_textA;
    if (text.IsEmpty() || text[0] != '*')
        return text;
    if (!markRejects)
        return other;
    CString rejected("*");
    rejected += other;
    return rejected;
}

} // namespace ov
