// The SAT settings, the decoded answer and the decoded status.

#include "fiscal/sat/satconfig.h"

#include <gtest/gtest.h>

// Feeds fixed inputs to the SAT answer decoder, the file settings, the code page switch and the
// status decoder, and compares what they give. Each test builds its own objects, so nothing passes
// between tests. Inside the folder, code page and status tests order matters, since each
// expectation rests on the flags or fields left by the steps before it.
TEST(SATResposta, CasosDeDecodificacao)
{
    struct Caso {
        const char *resposta;
        int sessao, codigo, erro;
        const char *mensagem;
        int sefaz;
        const char *msgSefaz;
        int campos;
    };
    // A numeric third field is the error code and the message then comes from the fourth, trimmed;
    // otherwise the third is the message, as in "12|08000|SAT em operacao|0|". With only three
    // fields the whole answer is the message. Non-numeric numbers read as 0, and an empty answer
    // has no fields rather than one.
    const Caso casos[] = {
        {"123456|06000|0000|Emitido com sucesso |0000||a|b", 123456, 6000, 0, "Emitido com sucesso", 0, "", 8},
        {"sem separador", 0, 0, 0, "sem separador", 0, "", 1},
        {"", 0, 0, 0, "", 0, "", 0},
        {"12|08000|1234", 12, 8000, 1234, "12|08000|1234", 0, "", 3},
        {"12|08000|SAT em operacao|0|", 12, 8000, 0, "SAT em operacao", 0, "", 5},
        {"7|11003|Sessao nao existe", 7, 11003, 0, "7|11003|Sessao nao existe", 0, "", 3},
        {"x|y|m|9|texto", 0, 0, 0, "m", 9, "texto", 5},
    };
    for (const Caso &k : casos) {
        RIDOzSATResposta r;
        r.SetRetornoStr(QString::fromUtf8(k.resposta));
        EXPECT_EQ(r.numeroSessao(), k.sessao) << k.resposta;
        EXPECT_EQ(r.codigoDeRetorno(), k.codigo) << k.resposta;
        EXPECT_EQ(r.codigoDeErro(), k.erro) << k.resposta;
        EXPECT_EQ(r.mensagemRetorno(), QString::fromUtf8(k.mensagem)) << k.resposta;
        EXPECT_EQ(r.codigoSEFAZ(), k.sefaz) << k.resposta;
        EXPECT_EQ(r.mensagemSEFAZ(), QString::fromUtf8(k.msgSefaz)) << k.resposta;
        EXPECT_EQ(r.RetornoLst().size(), k.campos) << k.resposta;
    }
}

TEST(SATConfigArquivos, PastasESeparacoes)
{
    RIDOzSATConfig cfg;
    cfg.emit_CNPJ = QStringLiteral("61.585.865/0001-51");
    RIDOzSATConfigArquivos a(&cfg);
    // Day folders live inside month folders: turning day on turns month on, and turning month off
    // turns day off.
    a.SetSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());

    const TDateTime d = TDateTime::encodeDate(2024, 1, 31);
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    EXPECT_EQ(a.CalcPath(QStringLiteral("B"), QString(), d), QStringLiteral("B/2024/01/"));
    // Without a year level the year joins the month, 202401 instead of 2024/01, so January of two
    // years does not share a folder.
    a.SepararPorAno = false;
    EXPECT_EQ(a.CalcPath(QStringLiteral("B"), QString(), d), QStringLiteral("B/202401/"));
    a.SetSepararPorDia(true);
    a.SepararPorCNPJ = true;
    a.SepararPorModelo = true;
    // The levels come in a fixed order: CNPJ as bare digits, model, month, day. The slash already
    // ending the base is not doubled.
    EXPECT_EQ(a.CalcPath(QStringLiteral("/x/B/"), QString(), d), QStringLiteral("/x/B/61585865000151/CFe/202401/31/"));

    a.SetPastaEnvio(QStringLiteral("  /dados/env//\\ "));
    EXPECT_EQ(a.PastaEnvio(), QStringLiteral("/dados/env"));
    EXPECT_TRUE(a.PastaCFeVenda().endsWith(QStringLiteral("/Vendas")));
    EXPECT_TRUE(a.PastaCFeCancelamento().endsWith(QStringLiteral("/Cancelamentos")));
    EXPECT_EQ(a.PrefixoArqCFe, QStringLiteral("AD"));
    EXPECT_THROW(RIDOzSATConfigArquivos(nullptr), ERIDOzSATErro);
}

TEST(SATConfig, CodigoDePagina)
{
    RIDOzSATConfig c;
    c.PaginaDeCodigo = 1252;
    // Switching UTF-8 off when it was not on keeps page 1252; only leaving UTF-8 resets the page
    // to 0.
    c.SetEhUTF8(false);
    EXPECT_EQ(c.PaginaDeCodigo, 1252);
    c.SetEhUTF8(true);
    EXPECT_TRUE(c.EhUTF8());
    c.SetEhUTF8(false);
    EXPECT_EQ(c.PaginaDeCodigo, 0);
}

TEST(SATStatus, CamposPorContagem)
{
    QStringList f;
    // Each field holds its own index, so a value read from the wrong position shows: LISTA_FINAL
    // must be "22".
    for (int i = 0; i < 28; ++i)
        f << QString::number(i);
    f[13] = QStringLiteral("conectado");
    f[14] = QStringLiteral("BAIXO");
    f[17] = QStringLiteral("20240131140509");
    f[27] = QStringLiteral("BLOQUEIO_SEFAZ");
    RIDOzSATStatus s;
    s.Decodificar(f);
    EXPECT_EQ(s.STATUS_LAN, lanCONECTADO);
    EXPECT_EQ(s.NIVEL_BATERIA, batBAIXO);
    EXPECT_EQ(s.DH_ATUAL, TDateTime::encodeDateTime(2024, 1, 31, 14, 5, 9));
    EXPECT_EQ(s.LISTA_FINAL, QStringLiteral("22"));
    EXPECT_EQ(s.ESTADO_OPERACAO, opBLOQUEIO_SEFAZ);
    // With 27 fields there is no LISTA_FINAL and the operation state moves to index 26, here given
    // as the number 3. One field fewer is refused, with the count in the message.
    f.removeLast();
    f[26] = QStringLiteral("3");
    s.Decodificar(f);
    EXPECT_TRUE(s.LISTA_FINAL.isEmpty());
    EXPECT_EQ(s.ESTADO_OPERACAO, opBLOQUEIO_AUTONOMO);
    f.removeLast();
    try {
        s.Decodificar(f);
        FAIL();
    } catch (const ERIDOzSATErro &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("26 campos")));
    }
    EXPECT_EQ(StrToStatusLan(QStringLiteral("NAO_CONECTADO")), lanNAO_CONECTADO);
}
