// Control characters of text bound for fixed-width files: each becomes one blank, the rest as it was.
#include "platform/campo_fixo.h"

#include <gtest/gtest.h>

namespace {

// Covers the low controls, DEL, the C1 range and the Unicode line and paragraph separators.
// Replacement is one for one, so CR LF gives two blanks and "PAO\r\nFRANCES" stays 12 characters
// long.
TEST(CampoFixo, CadaCaractereDeControleViraUmBranco)
{
    struct Caso {
        const char* nome;
        QString entrada;
        QString esperado;
    };
    // Controls without an escape here are put in through arg(QChar(...)), which also keeps a NUL
    // inside the string: "A%1B" with QChar(0) has size 3.
    const Caso casos[] = {
        {"vazio", QString(), QString()},
        {"texto comum com acentos", QStringLiteral("AÇÚCAR CRISTAL 1KG"), QStringLiteral("AÇÚCAR CRISTAL 1KG")},
        {"CR LF no meio", QStringLiteral("PAO\r\nFRANCES"), QStringLiteral("PAO  FRANCES")},
        {"LF sozinho", QStringLiteral("A\nB"), QStringLiteral("A B")},
        {"TAB", QStringLiteral("A\tB"), QStringLiteral("A B")},
        {"NUL", QString(QStringLiteral("A%1B")).arg(QChar(0)), QStringLiteral("A B")},
        {"ESC e DEL", QString(QStringLiteral("A%1B%2")).arg(QChar(0x1B)).arg(QChar(0x7F)), QStringLiteral("A B ")},
        {"C1 (NEL)", QString(QStringLiteral("A%1B")).arg(QChar(0x85)), QStringLiteral("A B")},
        {"separadores de linha e paragrafo", QString(QStringLiteral("A%1B%2C")).arg(QChar(0x2028)).arg(QChar(0x2029)),
         QStringLiteral("A B C")},
        {"so controles", QStringLiteral("\r\n\r\n"), QStringLiteral("    ")},
    };
    for (const Caso& c : casos) {
        // Names the case on failure, since control characters are hard to tell apart in printed
        // text.
        SCOPED_TRACE(c.nome);
        const QString r = platform::SemCaracteresDeControle(c.entrada);
        EXPECT_EQ(r, c.esperado);
        EXPECT_EQ(r.size(), c.entrada.size());  // every field keeps its width
    }
}

}  // namespace
