/*
 * Reads recipes from a text whose table rows start with '|' and whose extra lines start with
 * "look-alike", "goals" or "training". ParseRecipes goes over the lines twice: first each row
 * becomes a SampleRecipe, then ParseExtraLine adds the extra lines to the recipe they name, so an
 * extra line may stand above its row. Lines of other kinds are passed over. The first error ends
 * the reading, with a message made by Fail that carries the line number counted from 1.
 */
#include "net-samples/SampleRecipe.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace ov::samples {

namespace {

// Counts the family column too, which ParseRecipes takes out before it reads the cells behind it.
constexpr int kRecipeColumns = 12;
// The most samples a split may ask for, and the highest class code.
constexpr int kRecipeMaxCount = 10000000;
constexpr int kRecipeMaxCode = 255;
// The most turns one class may take per round of the balanced batches.
constexpr int kMostClassTurns = 20;
// The most epochs a recipe may ask for.
constexpr int kMostEpochs = 1000;

// The result is false in every case, so that a parser can report and leave in one statement.
bool Fail(QString* error, int line, const QString& text)
{
    if (error)
        *error = QString("recipe line %1: %2").arg(line).arg(text);
    return false;
}

// Reads single codes and ranges: "3,5-7" gives 3, 5, 6, 7. It appends without clearing, which the
// "acted-on" goal uses to gather several words in one list. A code named twice is kept twice. A
// negative number fails, since its minus sign splits off an empty first end.
bool ParseCodes(const QString& text, std::vector<int>& codes)
{
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList ends = item.trimmed().split('-');
        bool okLow = false, okHigh = false;
        const int low = ends.front().toInt(&okLow);
        // A single number is a range of one; okHigh counts only when there are two ends.
        const int high = ends.size() == 2 ? ends.back().toInt(&okHigh) : low;
        if (!okLow || (ends.size() == 2 && !okHigh) || ends.size() > 2 || low < 0 || high < low || high > kRecipeMaxCode)
            return false;
        for (int code = low; code <= high; ++code)
            codes.push_back(code);
    }
    return !codes.empty();
}

// Zero is a permitted count. `count` is overwritten even when the text is refused.
bool ParseCount(const QString& text, int& count)
{
    bool ok = false;
    count = text.toInt(&ok);
    return ok && count >= 0 && count <= kRecipeMaxCount;
}

// The "code:turns" words of a class-turns setting; each code a class of the
// network, each count 1 to kMostClassTurns.
bool ParseClassTurns(const QStringList& words, SampleRecipe& recipe)
{
    for (const QString& word : words) {
        const QStringList parts = word.split(':');
        bool okCode = false, okTurns = false;
        // value() gives an empty string for a missing part, so a word without a colon is refused
        // by the size test instead of reading past the list. "12:3" gives class 12 three turns; if
        // a code comes twice, the later word holds.
        const int code = parts.value(0).toInt(&okCode);
        const int turns = parts.value(1).toInt(&okTurns);
        if (parts.size() != 2 || !okCode || !okTurns || turns < 1 || turns > kMostClassTurns
            || std::find(recipe.codes.begin(), recipe.codes.end(), code) == recipe.codes.end())
            return false;
        recipe.goals.classTurns[code] = turns;
    }
    return true;
}

// A "look-alike", "goals" or "training" line of the network named before the colon.
bool ParseExtraLine(const QString& line, int number, std::vector<SampleRecipe>& recipes, QString* error)
{
    // "goals" and "training" lines share one grammar, so only the look-alike kind is told apart.
    const bool lookAlike = line.startsWith("look-alike ");
    const int colon = line.indexOf(':');
    if (colon < 0)
        return Fail(error, number, "no network name before ':'");
    // The name lies between the first space and the first colon, so it may hold spaces itself.
    const int start = line.indexOf(' ');
    const QString name = line.mid(start, colon - start).trimmed();
    SampleRecipe* recipe = nullptr;
    // No more than one recipe can match, because ParseRecipes refuses a row whose network or blob
    // name an earlier row already uses.
    for (SampleRecipe& candidate : recipes)
        if (candidate.net == name || candidate.blob == name)
            recipe = &candidate;
    if (recipe == nullptr)
        return Fail(error, number, "no recipe row for network " + name);
    const QString rest = line.mid(colon + 1);
    if (lookAlike) {
        // Groups are parted by '|', codes by spaces. "1 2 | 3 4 below 12" gives a plain group of 1
        // and 2, and a group of 3 and 4 that holds only for small samples, with 12 as its limit.
        for (const QString& group : rest.split('|', Qt::SkipEmptyParts)) {
            std::vector<int> codes;
            QStringList items = group.split(' ', Qt::SkipEmptyParts);
            int below = 0;
            if (items.size() >= 2 && items[items.size() - 2] == "below") {
                bool ok = false;
                below = items.back().toInt(&ok);
                if (!ok || below < 1)
                    return Fail(error, number, "\"below " + items.back() + "\" is no height");
                items = items.mid(0, items.size() - 2);
            }
            for (const QString& item : items) {
                bool ok = false;
                const int code = item.toInt(&ok);
                if (!ok || std::find(recipe->codes.begin(), recipe->codes.end(), code) == recipe->codes.end())
                    return Fail(error, number, "\"" + item + "\" is no class of " + name);
                codes.push_back(code);
            }
            if (codes.size() < 2)
                return Fail(error, number, "a look-alike group needs two classes");
            // Zero can only mean that no "below" was given, since a written limit under 1 was
            // refused above.
            if (below == 0) {
                recipe->lookAlikes.push_back(codes);
                continue;
            }
            // A class may belong to one small-sample group at most; plain groups are not checked
            // for shared classes.
            for (const SmallLookAlike& other : recipe->smallLookAlikes)
                for (int code : codes)
                    if (std::find(other.codes.begin(), other.codes.end(), code) != other.codes.end())
                        return Fail(error, number, QString("class %1 is in two look-alike groups of small samples").arg(code));
            recipe->smallLookAlikes.push_back({codes, below});
        }
    } else {
        // Items are parted by commas. The forms with words or whole numbers are tried first and
        // end in `continue`; whatever is left must be a name with one number. A misspelt form such
        // as an unknown loss therefore ends as a "bad value".
        for (const QString& item : rest.split(',', Qt::SkipEmptyParts)) {
            const QStringList words = item.split(' ', Qt::SkipEmptyParts);
            if (words.size() == 2 && words[0] == "loss" && (words[1] == "cross-entropy" || words[1] == "squared-error")) {
                recipe->goals.crossEntropy = words[1] == "cross-entropy";
                continue;
            }
            // The codes are parted by spaces here, as commas already part the items: "acted-on 3
            // 5-7" gives 3, 5, 6, 7. A later item of this kind replaces the list instead of adding
            // to it.
            if (words.size() >= 2 && words[0] == "acted-on") {
                std::vector<int> codes;
                for (const QString& word : words.mid(1))
                    if (!ParseCodes(word, codes))
                        return Fail(error, number, "bad codes \"" + item.trimmed() + "\"");
                for (int code : codes)
                    if (std::find(recipe->codes.begin(), recipe->codes.end(), code) == recipe->codes.end())
                        return Fail(error, number, QString("%1 is no class of %2").arg(code).arg(name));
                recipe->goals.actedOn = codes;
                continue;
            }
            if (words.size() == 2 && words[0] == "epochs") {
                bool ok = false;
                // Stored before the range is checked; a bad value ends the whole parse, so callers
                // must not use the recipes after a failure.
                recipe->goals.epochs = words[1].toInt(&ok);
                if (!ok || recipe->goals.epochs < 1 || recipe->goals.epochs > kMostEpochs)
                    return Fail(error, number, "bad value \"" + item.trimmed() + "\"");
                continue;
            }
            if (words.size() == 2 && words[0] == "min-epochs") {
                bool ok = false;
                recipe->goals.minEpochs = words[1].toInt(&ok);
                if (!ok || recipe->goals.minEpochs < 1 || recipe->goals.minEpochs > kMostEpochs)
                    return Fail(error, number, "bad value \"" + item.trimmed() + "\"");
                continue;
            }
            if (words.size() == 2 && words[0] == "keep" && words[1] == "last") {
                recipe->goals.keepLast = true;
                continue;
            }
            if (words.size() == 2 && words[0] == "start") {
                // Lower-case digits only, exactly 40 of them. Static, so the pattern is built
                // once.
                static const QRegularExpression sha1(QStringLiteral("^[0-9a-f]{40}$"));
                if (!sha1.match(words[1]).hasMatch())
                    return Fail(error, number, "bad blob SHA-1 \"" + item.trimmed() + "\"");
                recipe->goals.startFrom = words[1];
                continue;
            }
            if (words.size() >= 2 && words[0] == "class-turns") {
                if (!ParseClassTurns(words.mid(1), *recipe))
                    return Fail(error, number, "bad class turns \"" + item.trimmed() + "\"");
                continue;
            }
            // Each goal left takes a number above 0 and up to 1, save true-weight, which goes up
            // to 100: "clean 0.98" passes and "clean 98" fails. An item with other than two words
            // leaves `ok` false, so words[0] below is read only when it exists. A new goal with a
            // wider range needs its own limit here.
            bool ok = false;
            const double value = words.size() == 2 ? words[1].toDouble(&ok) : 0.0;
            const bool weight = words.value(0) == "true-weight";
            if (!ok || value <= 0 || value > (weight ? 100 : 1))
                return Fail(error, number, "bad value \"" + item.trimmed() + "\"");
            if (words[0] == "clean")
                recipe->goals.clean = value;
            else if (words[0] == "degraded")
                recipe->goals.degraded = value;
            else if (words[0] == "best-four")
                recipe->goals.bestFour = value;
            else if (words[0] == "sure")
                recipe->goals.sure = value;
            else if (words[0] == "rate")
                recipe->goals.rate = value;
            else if (weight)
                recipe->goals.trueWeight = value;
            else if (words[0] == "other-margin")
                recipe->goals.otherMargin = value;
            else if (words[0] == "acted-sure")
                recipe->goals.actedSure = value;
            else if (words[0] == "false-alarm")
                recipe->goals.falseAlarm = value;
            else if (words[0] == "false-alarm-degraded")
                recipe->goals.falseAlarmDegraded = value;
            else if (words[0] == "lines-clean")
                recipe->goals.linesClean = value;
            else if (words[0] == "lines-degraded")
                recipe->goals.linesDegraded = value;
            else if (words[0] == "look-alike-target")
                recipe->goals.lookAlikeTarget = value;
            else
                return Fail(error, number, "unknown goal " + words[0]);
        }
    }
    // Reached only when the whole line was accepted; the recipe keeps the trimmed text beside the
    // parsed values.
    recipe->extraLines.push_back(line);
    return true;
}

} // namespace

// The macro must expand to a string literal, so the path is fixed when the program is built.
QString DefaultRecipePath()
{
    return QStringLiteral(OV_NET_RECIPES);
}

// Empties the list first. On failure it may hold the recipes read up to the bad line.
bool ParseRecipes(const QString& text, std::vector<SampleRecipe>& recipes, QString* error)
{
    recipes.clear();
    const QStringList lines = text.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        // The rule under the header and the header itself are passed over. The header is known by
        // its first cell, so a row whose network name begins with "network" would be passed over
        // as well.
        if (!line.startsWith('|') || line.startsWith("|-") || line.startsWith("| network"))
            continue;
        // Cuts off the outer bars, as they would add empty cells: "|a|b|" becomes "a|b", two
        // cells. Without a closing bar the length of -1 takes everything to the end. Empty inner
        // cells are kept and count as columns.
        QStringList cells = line.mid(1, line.endsWith('|') ? line.size() - 2 : -1).split('|');
        for (QString& cell : cells)
            cell = cell.trimmed();
        if (cells.size() != kRecipeColumns)
            return Fail(error, index + 1, QString("%1 columns, not %2").arg(cells.size()).arg(kRecipeColumns));
        SampleRecipe recipe;
        recipe.net = cells[0];
        recipe.blob = cells[1];
        recipe.family = cells[2];
        recipe.row = line;
        if (recipe.net.isEmpty() || recipe.blob.isEmpty() || recipe.family.isEmpty())
            return Fail(error, index + 1, "no network or family name");
        // From here on each index is one lower than the column's place in the text: the codes are
        // now cells[2] and the held-out design is cells[10].
        cells.removeAt(2);
        if (!ParseCodes(cells[2], recipe.codes))
            return Fail(error, index + 1, "bad class codes \"" + cells[2] + "\"");
        recipe.sources = cells[3].split(',', Qt::SkipEmptyParts);
        for (QString& source : recipe.sources)
            source = source.trimmed();
        recipe.framing = cells[4];
        bool ok = false;
        recipe.degradedShare = cells[5].toDouble(&ok);
        if (!ok || recipe.degradedShare < 0 || recipe.degradedShare > 1)
            return Fail(error, index + 1, "the degraded share must be 0 to 1");
        if (!ParseCount(cells[6], recipe.trainCount) || !ParseCount(cells[7], recipe.heldOutCount))
            return Fail(error, index + 1, "bad sample count");
        bool okTrain = false, okHeld = false;
        // Page seeds derive from the split's seed and the page number alone, so equal seeds would
        // give both splits the same page seeds and the held-out set would no longer be
        // independent. Negative numbers fail to parse.
        recipe.trainSeed = cells[8].toUInt(&okTrain);
        recipe.heldOutSeed = cells[9].toUInt(&okHeld);
        if (!okTrain || !okHeld || recipe.trainSeed == recipe.heldOutSeed)
            return Fail(error, index + 1, "the two splits need two different seeds");
        // A single dash stands for no held-out design.
        recipe.heldOutDesign = cells[10] == "-" ? QString() : cells[10];
        // Both names are looked up among the networks and the blobs of earlier rows, so a name
        // leads to one recipe wherever it is used.
        if (FindRecipe(recipes, recipe.net) || FindRecipe(recipes, recipe.blob))
            return Fail(error, index + 1, "network " + recipe.net + " listed twice");
        recipes.push_back(recipe);
    }
    // The second pass starts only after every row is in the list, as ParseExtraLine checks its
    // codes against the recipe's classes.
    for (int index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if ((line.startsWith("look-alike ") || line.startsWith("goals ") || line.startsWith("training ")) && !ParseExtraLine(line, index + 1, recipes, error))
            return false;
    }
    return true;
}

// When the file cannot be opened, `recipes` is left as it was and the message has no line number;
// otherwise the text is read as UTF-8 and ParseRecipes decides the result.
bool ReadRecipes(const QString& path, std::vector<SampleRecipe>& recipes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot read " + path + ": " + file.errorString();
        return false;
    }
    return ParseRecipes(QString::fromUtf8(file.readAll()), recipes, error);
}

// The pointer leads into the caller's vector, so it holds only until that vector grows or is
// cleared. A name that is not found gives null.
const SampleRecipe* FindRecipe(const std::vector<SampleRecipe>& recipes, const QString& name)
{
    for (const SampleRecipe& recipe : recipes)
        if (recipe.net == name || recipe.blob == name)
            return &recipe;
    return nullptr;
}

} // namespace ov::samples
