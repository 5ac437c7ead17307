// The desk's list: the period's notes plus the pending ones of any date, the buttons and colours of
// each situation.

#include "gerencia_fixture.h"

#include <cstdlib>

#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/nfe/lista_nfe.h"

namespace {

using namespace nfedesk;

// Pins down what the desk shows for a note: the rows a period brings, the buttons each situation
// enables, the row's colours and whether the note may be altered. The period test goes through the
// database fixture, while the others fill a LinhaNFe by hand and pass it to free functions. Button
// checks first derive the situation from the raw columns, because BotoesDaNota is given a finished
// row. The last test also covers the queue of requests to the desk.
class GerenciaNFeLista : public gerenciatest::Gerencia {};

// Four notes give two rows for store 1: 4071 falls in the period and 4072 comes in because it is
// pending. 4073, moved back 60 days with nothing pending, drops out, and 4071 of store 2 belongs
// to another store. Without a store filter that last one joins, which makes three.
TEST_F(GerenciaNFeLista, PeriodoComAsPendenciasDeQualquerData)
{
    gerada(4071, 1, 51515151);
    gerada(4073, 1, 53535353);
    gerada(4071, 2, 54545454);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET emissao = emissao - 60 WHERE numero = 4073"), db);
    // Never read again, but the variable keeps what the helper returned alive until the test ends.
    auto d2 = pendenteAntiga(4072, 1, 52525252, 60);

    ListaNFe lista(db, LojaNFe{1});
    const auto linhas = lista.Periodo(QDate::currentDate().addDays(-15), QDate::currentDate());
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].numero, 4071);
    EXPECT_FALSE(linhas[0].pendencia);
    EXPECT_EQ(linhas[0].situacao, Situacao::Gerada);
    EXPECT_EQ(linhas[1].numero, 4072);
    // Asserted rather than expected, since the next check dereferences the optional.
    ASSERT_TRUE(linhas[1].pendencia);
    EXPECT_EQ(*linhas[1].pendencia, TipoOperacao::Autorizacao);
    EXPECT_TRUE(linhas[1].TextoPendencia().startsWith(QStringLiteral("Autorização, estação 2, desde ")))
        << qPrintable(linhas[1].TextoPendencia());
    EXPECT_LT(std::abs(linhas[1].pendenciaDesde.secsTo(QDateTime::currentDateTime())), 86400);
    EXPECT_EQ(CoresDaNota(linhas[1]).fundo, QColor(255, 191, 0));

    // one store: every store's notes
    EXPECT_EQ(ListaNFe(db, LojaNFe{}).Periodo(QDate::currentDate().addDays(-15), QDate::currentDate()).size(), 3u);
}

TEST(GerenciaNFeBotoes, CadaSituacao)
{
    // Each case names only the bits it cares about: a button in neither mask is not checked, such
    // as bEmitir for "Gerada". A desligados of 0 forbids nothing.
    struct Caso {
        const char *status;
        int cstat;
        const char *cancela, *inutilizado;
        unsigned ligados, desligados;
    } casos[] = {
        {"Gerada", 0, "", "", bTransmitir | bPreVisualizar | bConsultaSefaz | bExportarXML | bSalvarPDF | bInutilizar,
         bCancelar | bImprimirDanfe | bImprimirCancelamento | bCartaCorrecao},
        {"Autorizado o uso da NF-e", 100, "", "", bCancelar | bImprimirDanfe | bCartaCorrecao | bEmitir | bExportarXML,
         bTransmitir | bImprimirCancelamento | bPreVisualizar},
        {"NFe - Cancelada", 100, "S", "", bImprimirCancelamento | bConsultaSefaz | bExportarXML,
         bCancelar | bImprimirDanfe | bTransmitir | bCartaCorrecao | bPreVisualizar},
        {"inutilizacao de numero homologado", 0, "", "S", bConsultaSefaz | bEmitir,
         bTransmitir | bSalvarPDF | bInutilizar | bExportarXML | bCancelar},
        {"Em Digitação", 0, "", "", bConsultaSefaz | bEmitir | bSalvarPDF, bTransmitir | bExportarXML | bCancelar},
        {"Uso Denegado: Irregularidade fiscal do emitente", 301, "", "", bConsultaSefaz | bCartaCorrecao,
         bTransmitir | bSalvarPDF | bExportarXML | bCancelar | bImprimirDanfe | bPreVisualizar},
        {"FS-DA", 0, "", "", bImprimirDanfe | bTransmitir, 0},
        {"Rejeicao: qualquer", 228, "", "", bTransmitir | bImprimirDanfe | bCancelar, 0},
    };
    for (const Caso &c : casos) {
        LinhaNFe l;
        l.status = QString::fromUtf8(c.status);
        l.cstat = c.cstat;
        l.cancela = QString::fromLatin1(c.cancela);
        l.inutilizado = QString::fromLatin1(c.inutilizado);
        // The flags count beside the code: the cancelled case still has cstat 100, as the
        // authorised one does, and differs by its status text and cancela "S".
        l.situacao = LerSituacao(l.status, l.cstat, l.cancela, l.inutilizado);
        const EstadoBotoes e = BotoesDaNota(l);
        // Comparing with the whole mask requires every listed bit; a plain non-zero test would
        // pass with just one of them.
        EXPECT_EQ(e.ligados & c.ligados, c.ligados) << c.status;
        EXPECT_EQ(e.ligados & c.desligados, 0u) << c.status;
        // a pending journal row changes no button: the actions settle it first
        l.pendencia = TipoOperacao::Cancelamento;
        EXPECT_EQ(BotoesDaNota(l).ligados, e.ligados) << c.status;
    }
}

TEST(GerenciaNFeCores, PeloStatus)
{
    // Only the status text is filled in, so the colours must come from it even with cancela and
    // cstat left at their defaults.
    struct Caso {
        const char *status;
        QColor fundo, texto;
    } casos[] = {
        {"AUTORIZADO O USO DA NF-E", QColor(192, 220, 192), Qt::black},
        {"NFe - Cancelada", QColor(255, 128, 128), Qt::white},
        {"Uso Denegado: Irregularidade fiscal do destinatario", Qt::black, Qt::white},
        {"inutilizacao de numero homologado", Qt::black, Qt::white},
        {"Gerada", Qt::white, Qt::black},
    };
    for (const Caso &c : casos) {
        LinhaNFe l;
        l.status = QString::fromUtf8(c.status);
        EXPECT_EQ(CoresDaNota(l).fundo, c.fundo) << c.status;
        EXPECT_EQ(CoresDaNota(l).texto, c.texto) << c.status;
    }
}

} // namespace

namespace {

TEST(GerenciaNFeFormulario, PedidosTomadosUmaVezEAlteracao)
{
    nfedesk::PedidosGerenciaNFe fila;
    fila.Pedir({nfedesk::PedidoGerenciaNFe::Acao::Transmitir, 4201, 1});
    const auto p = fila.Tomar();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numero, 4201);
    // Taking a request removes it, so one order cannot be carried out twice.
    EXPECT_FALSE(fila.Tomar());
    EXPECT_FALSE(nfedesk::FormularioNFeAtual().ImportarXmlTxt(QStringLiteral("x.xml")));

    // Each refusal has a single cause: a receipt, a voided mark or a cancelled mark. An
    // inutilizado of "N" or empty does not block.
    struct Caso {
        const char *recibo, *inutilizado, *cancela;
        bool pode;
    } casos[] = {{"", "N", "", true}, {"351000012345678", "N", "", false}, {"", "S", "", false}, {"", "", "S", false}};
    for (const Caso &c : casos) {
        nfedesk::LinhaNFe l;
        l.recibo = QString::fromLatin1(c.recibo);
        l.inutilizado = QString::fromLatin1(c.inutilizado);
        l.cancela = QString::fromLatin1(c.cancela);
        EXPECT_EQ(nfedesk::PodeAlterarNota(l), c.pode) << c.recibo << c.inutilizado << c.cancela;
    }
}

} // namespace
