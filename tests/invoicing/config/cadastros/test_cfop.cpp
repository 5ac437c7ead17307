// The CFOP list's save checks, the situation-code lists and their code cut, the fiscal profile's
// ICMS/ISSQN switch and required codes, and the profile pairs that follow a deleted profile.
#include "apoio.h"

#include "invoicing/config/cadastros/cadastros_fiscais.h"
#include "invoicing/config/cadastros/cst.h"
#include "platform/interlocutor.h"
#include "registries/controlador.h"

using fiscalconfig::CodigoCst;
using fiscalconfig::ImpostoCst;
using registries::ControladorRegistro;

namespace {

// Runs the CFOP list, the fiscal profile and the profile pairs through the generic registry
// controller against the test database, then checks the messages, the requested focus and the
// stored rows. A declaration supplies the rules, and the controller applies them as values are set
// and on saving. The helper saves a complete profile and returns its key, which the pair tests
// need before they can link anything. The tests share tables, so they add the CFOP rows they rely
// on only when absent, and compare counts or keys rather than assume empty tables.
class CadastroCfopFiscal : public apoio::Base {
protected:
    // A profile saved with its CFOP and the four required lists.
    QVariant perfil(int cfop, const QString& icms = QStringLiteral("000 - TRIBUTADO INTEGRALMENTE"))
    {
        // Saved through the controller rather than by an insert, so the profile passes the same
        // checks and code cuts as one typed by a clerk.
        ControladorRegistro c(fiscalconfig::ConfiguracaoCfop(), db());
        c.Abrir();
        c.Incluir();
        c.SetValor(QStringLiteral("cfop"), cfop);
        c.SetValor(QStringLiteral("descricao_icms"), icms);
        c.SetValor(QStringLiteral("descricao_ipi"), QStringLiteral("99 - OUTRAS SAÍDAS"));
        c.SetValor(QStringLiteral("descricao_pis"), QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
        c.SetValor(QStringLiteral("descricao_cofins"), QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
        return c.Valor(QStringLiteral("codigo"));
    }
};

}  // namespace

TEST_F(CadastroCfopFiscal, SaveChecksTheCodeItsRangeAndDuplicates)
{
    // The duplicate case needs 5102 to exist, while a plain insert could collide with a row
    // already there.
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 5102")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (5102, 'VENDA')"));
    // A 9999 left by an earlier run would turn the one accepted case into a duplicate.
    sql(QStringLiteral("delete from cfop where cfop in (9999, 10000)"));
    // The limit is tested on both sides: 9999 is saved and 10000 refused. A null message means
    // that nothing may be said.
    struct Caso { const char* cfop; const char* mensagem; bool salva; } casos[] = {
        {"", "Cfop não informado !", false},
        {"10000", "Cfop inválido !", false},
        {"5102", "Cfop Já Cadastrado !", false},
        {"9999", nullptr, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cfop);
        ControladorRegistro c(fiscalconfig::CadastroCfop(), db());
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        EXPECT_EQ(c.FocoPedido(), QStringLiteral("cfop"));
        c.SetValor(QStringLiteral("cfop"), QString::fromLatin1(k.cfop));
        c.SetValor(QStringLiteral("descricao"), QStringLiteral("TESTE"));
        // Incluir has already asked for the code field, so focus moves to the description before
        // saving; the refusal then has to ask for cfop again.
        c.Focar(QStringLiteral("descricao"));
        EXPECT_EQ(c.Salvar(), k.salva);
        // mensagens() hands over what was said since its last call, so each case compares the
        // complete list and leaves it empty for the next.
        EXPECT_EQ(mensagens(), k.mensagem ? QStringList{QString::fromUtf8(k.mensagem)} : QStringList());
        if (!k.salva) {
            // A refused save keeps the record in editing, so what was typed is not lost.
            EXPECT_TRUE(c.Editando());
            EXPECT_EQ(c.FocoPedido(), QStringLiteral("cfop"));
        }
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cfop where cfop = 9999")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cfop where cfop = 10000")), 0);

    // A description edited without touching the code saves: no duplicate query finds the row itself.
    ControladorRegistro c(fiscalconfig::CadastroCfop(), db());
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QStringLiteral("5102")));
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("descricao"), QStringLiteral("VENDA DE MERCADORIA"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select descricao from cfop where cfop = 5102")).toString(), QStringLiteral("VENDA DE MERCADORIA"));
}

TEST_F(CadastroCfopFiscal, SituationCodeListsAndTheCodeCut)
{
    // The sizes are pinned, so an entry added to or dropped from a list shows up here.
    EXPECT_EQ(fiscalconfig::ListaCst(ImpostoCst::Icms).size(), 25);
    EXPECT_EQ(fiscalconfig::ListaCst(ImpostoCst::Pis).size(), 33);
    EXPECT_EQ(fiscalconfig::ListaCst(ImpostoCst::Cofins).size(), 33);
    EXPECT_EQ(fiscalconfig::ListaCst(ImpostoCst::Ipi).size(), 14);
    EXPECT_EQ(fiscalconfig::ListaCst(ImpostoCst::Issqn).size(), 4);
    // Three characters are kept for ICMS, IPI, PIS and COFINS, so "01 - Operação" gives "01 " with
    // its trailing space while "000 - TRIBUTADO" gives "000". ISSQN keeps one character. A
    // one-digit IPI code is padded instead: "5 - ENTRADA" gives "05", without a space. Blank text
    // gives an empty code.
    struct Caso { ImpostoCst imposto; const char* texto; const char* codigo; } casos[] = {
        {ImpostoCst::Pis, "01 - Operação Tributável com Alíquota Básica", "01 "},
        {ImpostoCst::Cofins, "99 - Outras Operações", "99 "},
        {ImpostoCst::Ipi, "50 - SAÍDA TRIBUTADA", "50 "},
        {ImpostoCst::Icms, "000 - TRIBUTADO INTEGRALMENTE", "000"},
        {ImpostoCst::Issqn, "1 - Retida", "1"},
        // the one-digit IPI entry items store the two-digit codes the NF-e items compare
        {ImpostoCst::Ipi, "0 - ENTRADA COM RECUPERAÇÃO DE CRÉDITO", "00"},
        {ImpostoCst::Ipi, "5 - ENTRADA COM SUSPENSÃO", "05"},
        {ImpostoCst::Ipi, "49 - OUTRAS ENTRADAS", "49 "},
        {ImpostoCst::Icms, "  ", ""},
    };
    for (const auto& k : casos)
        EXPECT_EQ(CodigoCst(k.imposto, QString::fromUtf8(k.texto)), QString::fromUtf8(k.codigo)) << k.texto;
}

TEST_F(CadastroCfopFiscal, ProfileTakesTheCfopItsCodesAndSwitchesIcmsAndIssqn)
{
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 5933")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (5933, 'PRESTACAO DE SERVICO')"));
    ControladorRegistro c(fiscalconfig::ConfiguracaoCfop(), db());
    c.Abrir();
    EXPECT_FALSE(c.SetValor(QStringLiteral("cfop"), 5933));  // browsing: nothing happens
    EXPECT_TRUE(mensagens().isEmpty());
    c.Incluir();
    // An unknown CFOP is refused as soon as it is set, not on saving: the field is emptied and
    // focus is asked back to it.
    c.SetValor(QStringLiteral("cfop"), QStringLiteral("9998"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CFOP não encontrado!")});
    EXPECT_TRUE(c.Texto(QStringLiteral("cfop")).isEmpty());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("cfop"));
    // A known CFOP brings its description from the list and sends focus on to the ICMS code.
    c.SetValor(QStringLiteral("cfop"), QStringLiteral("5933"));
    EXPECT_EQ(c.Texto(QStringLiteral("descricao_cfop")), valor(QStringLiteral("select descricao from cfop where cfop = 5933")).toString());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("descricao_icms"));

    c.SetValor(QStringLiteral("descricao_icms"), QStringLiteral("040 - ISENTA"));
    EXPECT_TRUE(c.Habilitado(QStringLiteral("icms")));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("issqn")));
    // ICMS and ISSQN exclude each other: choosing an ISSQN code clears the ICMS text and swaps
    // which group of fields is enabled.
    c.SetValor(QStringLiteral("descricao_issqn"), QStringLiteral("1 - Retida"));
    EXPECT_TRUE(c.Texto(QStringLiteral("descricao_icms")).isEmpty());
    for (const char* col : {"icms", "reducao", "porc_subst", "icms_subst", "p_credsn"}) EXPECT_FALSE(c.Habilitado(QString::fromLatin1(col))) << col;
    // The adjusted MVA, IPI, PIS and COFINS stay enabled, as the switch covers only the ICMS and
    // ISSQN fields.
    for (const char* col : {"issqn", "reducao_issqn", "mva_ajustado", "ipi", "pis", "cofins"}) EXPECT_TRUE(c.Habilitado(QString::fromLatin1(col))) << col;
    c.SetValor(QStringLiteral("descricao_ipi"), QStringLiteral("0 - ENTRADA COM RECUPERAÇÃO DE CRÉDITO"));
    c.SetValor(QStringLiteral("descricao_pis"), QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
    c.SetValor(QStringLiteral("descricao_cofins"), QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
    // a new profile with an ISSQN code and no ICMS code is refused, naming the missing code
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CST do ICMS não informado!")});
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("descricao_icms"));
    // Supplying the missing ICMS code clears the ISSQN one, so a new profile is saved with ICMS
    // first and can turn to ISSQN only in a later change.
    c.SetValor(QStringLiteral("descricao_icms"), QStringLiteral("000 - TRIBUTADO INTEGRALMENTE"));
    EXPECT_TRUE(c.Texto(QStringLiteral("descricao_issqn")).isEmpty());
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    // switched to ISSQN in a change: the ICMS text is cleared, the code cut before stays
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("descricao_issqn"), QStringLiteral("1 - Retida"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    const QVariant codigo = c.Valor(QStringLiteral("codigo"));
    // Read back from the table rather than from the controller, to see the cut codes as they were
    // stored.
    const auto linha = registries::LerLinhas({QStringLiteral("select * from configuracao_cfop where codigo = :c"), {{QStringLiteral(":c"), codigo}}}, db()).first();
    EXPECT_EQ(linha.value(QStringLiteral("cst_icms")).toString(), QStringLiteral("000"));
    EXPECT_TRUE(linha.value(QStringLiteral("descricao_icms")).toString().isEmpty());
    EXPECT_EQ(linha.value(QStringLiteral("cst_issqn")).toString(), QStringLiteral("1"));
    // The one-digit item "0 - ENTRADA" chosen above is stored padded, as "00".
    EXPECT_EQ(linha.value(QStringLiteral("cst_ipi")).toString(), QStringLiteral("00"));
    // The trailing space of the cut survives the round trip, so a comparison with a bare "01"
    // would fail.
    EXPECT_EQ(linha.value(QStringLiteral("cst_pis")).toString(), QStringLiteral("01 "));
    EXPECT_EQ(linha.value(QStringLiteral("cfop")).toInt(), 5933);
}

TEST_F(CadastroCfopFiscal, PairsCopyTheProfilesAndGoWithADeletedProfile)
{
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 1102")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (1102, 'COMPRA')"));
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 5102")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (5102, 'VENDA')"));
    // The two profiles give the pair its outgoing side, 5102, and its incoming side, 1102.
    const QVariant saida = perfil(5102);
    const QVariant entrada = perfil(1102);
    ControladorRegistro c(fiscalconfig::ConverteCfop(), db());
    c.Abrir();
    EXPECT_FALSE(c.SetValor(QStringLiteral("codigo_cfop"), saida));  // browsing: nothing happens
    c.Incluir();
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_cfop"));
    c.SetValor(QStringLiteral("codigo_cfop"), saida);
    c.SetValor(QStringLiteral("codigo_cfop_entrada"), entrada);
    // Only profile keys were set; the CFOP numbers and descriptions are copied from the profiles
    // those keys name.
    EXPECT_EQ(c.Valor(QStringLiteral("cfop")).toInt(), 5102);
    EXPECT_EQ(c.Valor(QStringLiteral("cfop_entrada")).toInt(), 1102);
    EXPECT_FALSE(c.Texto(QStringLiteral("descricao_cfop_entrada")).isEmpty());
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    // Matches the pair by either side, so the count drops to 0 only when the row itself is gone.
    const QString pares = QStringLiteral("select count(*) from conversao_cfop where codigo_cfop = %1 or codigo_cfop_entrada = %2")
                              .arg(saida.toInt())
                              .arg(entrada.toInt());
    EXPECT_EQ(conta(pares), 1);

    ControladorRegistro p(fiscalconfig::ConfiguracaoCfop(), db());
    p.Abrir();
    // Deletes the incoming profile alone; the outgoing one stays, yet the pair must still go.
    ASSERT_TRUE(p.Pesquisar(0, entrada.toString()));
    // The answer is queued before Excluir, which asks for confirmation while it runs.
    caixas->answer(true);
    ASSERT_TRUE(p.Excluir()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta(pares), 0);
}

// A pair naming a profile that does not exist is refused by the database: the refusal is told in
// the clerk's words with its technical detail, never as the server's raw text, and nothing is saved.
TEST_F(CadastroCfopFiscal, APairOfAMissingProfileIsRefusedInTheClerksWords)
{
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 1102")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (1102, 'COMPRA')"));
    const QVariant entrada = perfil(1102);
    // A key 1000 above the highest belongs to no profile; coalesce makes it 1000 when the table is
    // empty.
    const int ausente = conta(QStringLiteral("select coalesce(max(codigo), 0) + 1000 from configuracao_cfop"));
    const int antes = conta(QStringLiteral("select count(*) from conversao_cfop"));
    ControladorRegistro c(fiscalconfig::ConverteCfop(), db());
    c.Abrir();
    c.Incluir();
    // a barcode read into the profile's code is no profile: nothing is taken from it
    c.SetValor(QStringLiteral("codigo_cfop"), QStringLiteral("7891234567895"));
    // The thirteen digits exceed the 32-bit limit of 2147483647, so this also shows that the
    // number is not wrapped into the key of some other profile.
    EXPECT_TRUE(c.Texto(QStringLiteral("cfop")).isEmpty());
    EXPECT_TRUE(c.Texto(QStringLiteral("descricao_cfop")).isEmpty());
    c.SetValor(QStringLiteral("codigo_cfop"), QString::number(ausente));
    c.SetValor(QStringLiteral("codigo_cfop_entrada"), entrada);
    // Empties the list, so that the single message expected below can only come from saving.
    mensagens();
    EXPECT_FALSE(c.Salvar());
    const QStringList ditas = mensagens();
    ASSERT_EQ(ditas.size(), 1) << ditas.join(QLatin1Char('|')).toStdString();
    // Only the opening is compared, because the technical detail after it depends on the database.
    EXPECT_TRUE(ditas.front().startsWith(QStringLiteral("O registro está ligado a outros registros (ou a um que não existe) e "
                                                        "não pode ser gravado assim.\r\rDetalhe técnico: ")))
        << ditas.front().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from conversao_cfop")), antes);
}

// The code refused on saving a CFOP, and the unknown CFOP typed in a profile, are told to the
// interlocutor the declaration was given, as notices; no box is raised.
TEST_F(CadastroCfopFiscal, RecusasDitasAQuemADeclaracaoRecebeu)
{
    if (conta(QStringLiteral("select count(*) from cfop where cfop = 5102")) == 0)
        sql(QStringLiteral("insert into cfop (cfop, descricao) values (5102, 'VENDA')"));
    // The list cases are refused on saving, but the profile case already on setting the value, so
    // that one never calls Salvar.
    struct Caso {
        bool perfil;  // typed in a profile rather than saved in the list
        const char* cfop;
        const char* dito;
    } casos[] = {
        {false, "", "Cfop não informado !"},
        {false, "5102", "Cfop Já Cadastrado !"},
        {true, "9998", "CFOP não encontrado!"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cfop);
        // Declared before the controller and so destroyed after it, which keeps the interlocutor
        // alive for as long as the declaration may speak to it.
        platform::InterlocutorRoteiro quem;
        ControladorRegistro c(k.perfil ? fiscalconfig::ConfiguracaoCfop(quem) : fiscalconfig::CadastroCfop(quem), db());
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("cfop"), QString::fromLatin1(k.cfop));
        if (!k.perfil) {
            c.SetValor(QStringLiteral("descricao"), QStringLiteral("TESTE"));
            EXPECT_FALSE(c.Salvar());
        }
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Aviso), std::vector<QString>{QString::fromUtf8(k.dito)});
        // The total is checked as well as the notices, so a question or another kind of speech
        // added beside the notice would fail.
        EXPECT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(c.FocoPedido(), QStringLiteral("cfop"));
        EXPECT_TRUE(mensagens().isEmpty());
    }
}
