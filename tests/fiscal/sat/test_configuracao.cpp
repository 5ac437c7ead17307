// The SAT receipt from the station's parameters, as a table of rows.

#include "fiscal/print/sat/configuracao.h"

#include <gtest/gtest.h>

TEST(SATExtratoParametros, LinhasDaEstacao)
{
    const auto padrao = CriarExtratoSAT();
    EXPECT_EQ(padrao->LarguraBobina, 294);
    EXPECT_FALSE(padrao->Config.ImprimeLogoLateral);
    EXPECT_FALSE(padrao->Config.LogoAutoSize);
    struct Caso {
        const char *nome;
        QVariantMap linha;
        QString impressora;
        bool preview, descAcresc;
        int topo;
    };
    const Caso casos[] = {
        {"printer, no preview", {{"SAT_IMPRESSORA_PADRAO", "Bematech"}, {"sat_mostrar_preview", "N"}, {"sat_imprimir_acresc_desc", true}, {"SAT_MARGEN_TOPO", "3"}},
         "Bematech", false, true, 3},
        {"preview clears the printer", {{"sat_impressora_padrao", "Bematech"}, {"sat_mostrar_preview", "S"}}, "", true, false, 0},
        {"empty printer keeps the one set", {{"sat_impressora_padrao", ""}, {"sat_mostrar_preview", "N"}, {"SAT_IMPRIMIR_ACRESC_DESC", "N"}},
         "anterior", false, false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto e = CriarExtratoSAT();
        e->Impressora = QStringLiteral("anterior");
        ConfigurarExtratoSAT(*e, TLinhaParametros(c.linha), QStringLiteral("QVR 1.0"), QStringLiteral("www.exemplo.com.br"));
        EXPECT_EQ(e->Config.Sistema, QStringLiteral("QVR 1.0 - Acesse www.exemplo.com.br"));
        EXPECT_EQ(e->Impressora, c.impressora);
        EXPECT_EQ(e->MostraPreview, c.preview);
        EXPECT_EQ(e->Config.ImprimeDescAcrescItem, c.descAcresc);
        EXPECT_EQ(e->MargemSuperior, c.topo);
    }
}
