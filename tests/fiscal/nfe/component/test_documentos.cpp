// The document list: loading several documents from one text, the request size counted in bytes at
// the limit, and an authorised earlier version of a key found in the journal.

#include "componente_fixture.h"

#include "fiscal/nfe/fixtures/nfe_fixtures.h"

#include <QMap>

using namespace comptest;
using qvrtest::Roteiro;
using namespace std::chrono_literals;

namespace {

// Runs the component against the authority double `aut`, which answers or drops requests as
// scripted. The tests build notes in the fixture's `nfe` or in a component of their own, sign or
// send them, then compare the bytes kept, sent or attached with those that were signed. Most
// checks rest on those bytes staying as they are, since a signature fails once its element is
// written differently. References into `NotasFiscais()` are dropped when the list is cleared, so
// what is needed later is copied first.
class Documentos : public Componente {};

TEST_F(Documentos, CadaDocumentoTerminaNoSeuProprioElemento)
{
    NotaFiscal &a = adicionar(*nfe, 5001);
    a.Assinar();
    // Copied by value: the `Clear()` below ends the life of the note `a` refers to. This note is
    // signed but never sent, so it carries no protocol.
    const QByteArray plano = a.XMLAssinado();
    nfe->NotasFiscais().Clear();
    NotaFiscal &c = adicionar(*nfe, 5002);
    ASSERT_TRUE(nfe->Enviar(2, false, true));
    const QByteArray proc = c.XMLOriginal();

    RIDOzNFe outra;
    configurar(outra);
    ASSERT_TRUE(outra.NotasFiscais().LoadFromString(plano + "\n" + proc));
    ASSERT_EQ(outra.NotasFiscais().Count(), 2);
    EXPECT_EQ(outra.NotasFiscais()[0].NFe().Ide.nNF, 5001);
    EXPECT_EQ(outra.NotasFiscais()[0].cStat(), 0);
    // The unsent note must stay without status or protocol although an authorised one follows it
    // in the same text; a search running past its own end would pick up the second document's 100.
    EXPECT_TRUE(outra.NotasFiscais()[0].NFe().procNFe.nProt.isEmpty());
    EXPECT_EQ(outra.NotasFiscais()[1].NFe().Ide.nNF, 5002);
    EXPECT_EQ(outra.NotasFiscais()[1].cStat(), 100);
    EXPECT_TRUE(outra.NotasFiscais()[1].VerificarAssinatura()) << qPrintable(outra.NotasFiscais()[1].ErroValidacao);

    RIDOzNFe vazia;
    configurar(vazia);
    EXPECT_FALSE(vazia.NotasFiscais().LoadFromString("<outro/>"));
}

TEST_F(Documentos, LimiteDoPedidoEmBytes)
{
    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    // Accents must survive for the byte count to work: a ç turned into c would take one byte in
    // place of two and leave the request short of the limit.
    nfe55.Configuracoes().Geral().RetirarAcentos = false;
    const QByteArray prefixo = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                               "<indSinc>1</indSinc>";
    const QByteArray sufixo = "</enviNFe>";
    // Each call clears the list before it adds, so the reference returned holds only until the
    // next call.
    auto montar = [&](int itens, const QString &infCpl) -> NotaFiscal & {
        nfe55.NotasFiscais().Clear();
        NotaFiscal &n = nfe55.NotasFiscais().Add();
        nfefix::montarItens(n.NFe(), itens);
        n.NFe().InfAdic.infCpl = infCpl;
        n.Assinar();
        return n;
    };
    auto tamanho = [&](NotaFiscal &n) { return prefixo.size() + ExtrairElementoNFe(n.XMLAssinado()).size() + sufixo.size(); };
    // enough items to come within a few thousand bytes of the limit
    int itens = 400;
    qsizetype t = tamanho(montar(itens, QStringLiteral("X")));
    const qsizetype porItem = (tamanho(montar(itens + 10, QStringLiteral("X"))) - t) / 10;
    // Fills up to about 3000 bytes below the limit, rounding down to whole items. With t = 309000
    // and 500 bytes an item, (512000 - 3000 - 309000) / 500 adds 400 items.
    itens += static_cast<int>((512000 - 3000 - t) / porItem);
    t = tamanho(montar(itens, QStringLiteral("X")));
    ASSERT_LT(t, 512000);
    ASSERT_GT(t, 512000 - 8000);
    // the rest as accented letters (two bytes each) and one plain letter when odd
    const qsizetype falta = 512000 - t;
    // One X is already counted in t, so the text must grow by exactly `falta` bytes. For 3001:
    // 1500 letters ç give 3000 bytes and two X give 2, 3002 in all, less the X measured before.
    // That is only 1502 characters, so a limit counted in characters would see a much smaller
    // request.
    const QString preenchimento = QString(static_cast<int>(falta / 2), QChar(0x00E7)) + QString(falta % 2 ? 2 : 1, QLatin1Char('X'));
    NotaFiscal &exato = montar(itens, preenchimento);
    ASSERT_EQ(tamanho(exato), 512000);
    EXPECT_TRUE(nfe55.Enviar(1, false, true)) << qPrintable(nfe55.WebServices().Enviar().Msg());
    EXPECT_EQ(nfe55.WebServices().Enviar().TamanhoEnviado(), 512000);
    nfe55.FecharPendente(exato.NumID());

    // One plain letter more makes 512001 bytes, the smallest request over the limit.
    montar(itens, preenchimento + QLatin1Char('X'));
    aut->limparPedidos();
    // The limit is 500 * 1024 = 512000 bytes, and 512001 / 1024 still shows as 500 in whole
    // Kbytes, hence the same figure twice in the message.
    EXPECT_EQ(falha([&] { nfe55.Enviar(2, false, true); }),
              QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes"));
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

TEST_F(Documentos, VersaoAnteriorAutorizadaNoDiario)
{
    // the first version leaves, its answer and the consultation are lost
    NotaFiscal &n = adicionar(*nfe, 5101);
    n.NFe().InfAdic.infCpl = QStringLiteral("Primeira versao");
    Roteiro r;
    r.servico = "autorizacao";
    r.tipo = Roteiro::Tipo::ResetDepois;
    aut->roteiro(r);
    Roteiro c;
    c.servico = "consulta";
    // With the consultation dropped as well, the first call cannot learn that the note was
    // authorised, and the entry stays open in the journal.
    c.tipo = Roteiro::Tipo::ResetAntes;
    aut->roteiro(c);
    EXPECT_FALSE(falha([&] { nfe->Enviar(1, false, true); }).isEmpty());
    const QString chave = n.NumID();
    const QString digestPrimeira = n.NFe().signature.DigestValue;

    // the caller changes the text under the same key and sends again
    n.NFe().InfAdic.infCpl = QStringLiteral("Segunda versao");
    n.Assinar();
    ASSERT_NE(n.NFe().signature.DigestValue, digestPrimeira);
    // The second call finds the key authorised with the first digest and reports the mismatch. The
    // count of one send below shows that the new version never left, and the stored proc is built
    // from the first version's bytes.
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.endsWith(QStringLiteral("DigestValue do documento ") + chave + QStringLiteral(" não confere.")))
        << qPrintable(erro);
    EXPECT_EQ(aut->enviosDaChave(chave), 1);
    const QByteArray proc = nfe->Diario().NFeProc(chave);
    ASSERT_FALSE(proc.isEmpty());
    EXPECT_TRUE(proc.contains("Primeira versao"));
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());
}

} // namespace

namespace {

// Records what the component hands to the mail component.
class CorreioGravadoDocumentos : public TDFeMail {
public:
    // Assigning a fresh object also sets `enviados` back to zero, so the count covers only what
    // follows the last `Clear()`.
    void Clear() override { *this = CorreioGravadoDocumentos(); }
    void AddAddress(const QString &e) override { para << e; }
    void SetSubject(const QString &a) override { assunto = a; }
    void SetBody(const QString &c, const QString &) override { corpo = c; }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray &dados, const QString &nome) override { anexos[nome] = dados; }
    void AddAttachmentFile(const QString &arquivo) override { arquivos << arquivo; }
    void AddCC(const QString &) override {}
    void AddBCC(const QString &) override {}
    void AddReplyTo(const QString &) override {}
    void Send() override { ++enviados; }
    QStringList para, arquivos;
    QString assunto, corpo;
    QMap<QString, QByteArray> anexos;
    int enviados = 0;
};

TEST_F(Documentos, AssinaturaIntactaDepoisDoQRCode)
{
    // the QR group goes into the signed bytes: infNFe is not written again
    NotaFiscal &n = adicionar(*nfe, 5201);
    const QByteArray gerado = n.GerarXML();
    n.Assinar();
    // The infNFe generated before signing must be found byte for byte in the signed XML.
    EXPECT_TRUE(n.XMLAssinado().contains(ExtrairElemento(gerado, "infNFe")));
    EXPECT_TRUE(n.XMLAssinado().contains("<infNFeSupl><qrCode>"));
    EXPECT_EQ(comptest::errosAssinatura(n.XMLAssinado()), QString());
    EXPECT_TRUE(n.VerificarAssinatura()) << qPrintable(n.ErroValidacao);
}

TEST_F(Documentos, EnvioPorCorreio)
{
    NotaFiscal &n = adicionar(*nfe, 5301);
    EXPECT_EQ(falha([&] { n.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("NFC-e"), {}, false); }),
              QStringLiteral("Componente VIRaMail não associado"));
    CorreioGravadoDocumentos correio;
    nfe->MAIL = &correio;
    n.Assinar();
    n.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Sua NFC-e"),
                  {QStringLiteral("Segue a nota.")}, false);
    EXPECT_EQ(correio.enviados, 1);
    EXPECT_EQ(correio.para, QStringList{QStringLiteral("cliente@exemplo.com.br")});
    ASSERT_TRUE(correio.anexos.contains(n.NumID() + QStringLiteral("-nfe.xml")));
    EXPECT_EQ(correio.anexos.value(n.NumID() + QStringLiteral("-nfe.xml")), n.XMLOriginal());
    // The recorder is local to this test while `nfe` comes from the fixture, so the pointer is
    // taken back before the recorder goes out of scope.
    nfe->MAIL = nullptr;
}

} // namespace
