/*
 * Trains on two sets of vectors and reduces the result to a weight per feature and an offset.
 * TrainLinearSvm scales the vectors into libsvm's sparse rows, trains, sums the support vectors
 * into one weight vector and undoes the scaling, so LinearDecision can take raw features.
 */
#include "ocr-trainer/LinearSvm.h"

#include <libsvm/svm.h>

#include <cstdlib>
#include <stdexcept>

namespace ov::ocrtrainer {

namespace {

// Given to libsvm as its print function, to drop its progress output.
void Quiet(const char*)
{
}

} // namespace

TLinearModel TrainLinearSvm(const std::vector<const std::vector<double>*>& first,
                            const std::vector<const std::vector<double>*>& second, const TFeatureScaling& scaling,
                            double cost)
{
    if (first.empty() || second.empty())
        throw std::invalid_argument("a class without vectors");
    const std::size_t features = scaling.minimum.size();
    const std::size_t count = first.size() + second.size();
    // Only the non-zero scaled values are stored, each row ending in index -1.
    std::vector<std::vector<svm_node>> rows(count);
    std::vector<svm_node*> x(count);
    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<double>& vector = i < first.size() ? *first[i] : *second[i - first.size()];
        for (std::size_t k = 0; k < features; ++k) {
            // A constant feature can't be scaled without dividing by zero; it is left out here and
            // keeps weight 0 below.
            if (scaling.range[k] <= 0.0)
                continue;
            const double value = (vector[k] - scaling.minimum[k]) / scaling.range[k];
            if (value != 0.0)
                rows[i].push_back(svm_node{static_cast<int>(k) + 1, value});
        }
        rows[i].push_back(svm_node{-1, 0.0});
        // Taken only after the row's last push_back, which could move its storage. The trained
        // model's support vectors point into these rows, so they must outlive its use.
        x[i] = rows[i].data();
        // The first vector's label becomes libsvm's first class.
        y[i] = i < first.size() ? 1.0 : -1.0;
    }
    svm_problem problem{static_cast<int>(count), y.data(), x.data()};
    svm_parameter parameter{};
    parameter.svm_type = C_SVC;
    parameter.kernel_type = LINEAR;
    parameter.cache_size = 200;
    parameter.eps = 1e-3;
    parameter.C = cost;
    parameter.shrinking = 1;
    parameter.probability = 0;
    // Null means the parameters are accepted; a cost of 0 or less, for one, is refused.
    if (const char* error = svm_check_parameter(&problem, &parameter))
        throw std::runtime_error(error);
    svm_set_print_string_function(Quiet);
    // Restarts the process-wide rand() sequence, so that any draws libsvm makes from it repeat
    // between runs.
    std::srand(1);
    svm_model* model = svm_train(&problem, &parameter);
    // Label 1 must come first, because that makes positive decisions mean the first class.
    if (model == nullptr || model->nr_class != 2 || model->label[0] != 1)
        throw std::runtime_error("libsvm made no two-class model");

    // Scaled decision: sum_k w_k (x_k - min_k) / range_k - rho.
    std::vector<double> scaled(features, 0.0);
    for (int s = 0; s < model->l; ++s) {
        // Index -1 ends a row; the others count from 1, hence the shift back.
        for (const svm_node* node = model->SV[s]; node->index != -1; ++node)
            scaled[static_cast<std::size_t>(node->index - 1)] += model->sv_coef[0][s] * node->value;
    }
    TLinearModel linear;
    linear.weights.assign(features, 0.0);
    linear.rho = model->rho[0];
    for (std::size_t k = 0; k < features; ++k) {
        if (scaling.range[k] <= 0.0)
            continue;
        linear.weights[k] = scaled[k] / scaling.range[k];
        // With a scaled weight of 3, minimum 2 and range 4, the weight is 0.75 and rho grows by
        // 1.5. A feature of 5 then gives 3.75 - 1.5 = 2.25, the same as 3 times its scaled value
        // 0.75.
        linear.rho += scaled[k] * scaling.minimum[k] / scaling.range[k];
    }
    svm_free_and_destroy_model(&model);
    return linear;
}

double LinearDecision(const TLinearModel& model, const std::vector<double>& features)
{
    double kernel = 0.0;
    // The features must be at least as many as the weights; their count isn't checked.
    for (std::size_t k = 0; k < model.weights.size(); ++k)
        kernel += model.weights[k] * features[k];
    double sum = 0.0;
    sum += 1.0 * kernel;
    return sum - model.rho;
}

} // namespace ov::ocrtrainer
