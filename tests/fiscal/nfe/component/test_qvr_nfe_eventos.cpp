// qvr-nfe's event, voiding and signing commands against the loopback authority: each leaves its
// procEventoNFe or ProcInutNFe in the folder given, manifestations go to the national environment,
// and assinar signs events and voidings that verify with xmlsec1.

#include "linha_de_comando.h"

#include "fiscal/nfe/component/inutnfe.h"
#include "platform/gravacao_inteira.h"
#include "support/disco_cheio.h"

#include <QDir>
#include <QDirIterator>

using namespace comptest;

namespace {

// Runs each command through rodar and judges it by exit code, output text and the files it leaves.
// The event test first authorises a note in-process through nfe, then passes its key and protocol
// to the command line; both sides reach the same authority object, so aut can show what the tool
// sent. Files are found by name below a folder, so the tests depend on the naming pattern and not
// on the subfolders. Exit code 0 is expected on success, 1 when the work is refused or fails, and
// 2 when arguments are missing or not recognised.
QStringList acharQvrNfeEventos(const QString &pasta, const QString &filtro)
{
    QStringList r;
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    // QDirIterator promises no order, so callers check for a size of 1 before they take the first
    // entry.
    return r;
}

QByteArray lerQvrNfeEventos(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened reads the same as an empty one, so a missing output shows up in
    // the check on its content and not here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravarQvrNfeEventos(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    // A failed open ends this helper only; the calling test goes on. WriteOnly truncates, which
    // lets the password file be rewritten with other content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

class ComandosDeEvento : public LinhaDeComando {
protected:
    void SetUp() override
    {
        LinhaDeComando::SetUp();
        ini = configuracao(65);
        pasta = dir.filePath(QStringLiteral("trocas"));
    }
    // Leaves a note authorised at the authority and returns its key. The protocol goes into the
    // fixture because the cancellation command needs it; each call overwrites the one before.
    QString autorizada(int numero)
    {
        NotaFiscal &n = adicionar(*nfe, numero);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value; the key comes back even when the send failed.
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        protocolo = n.NFe().procNFe.nProt;
        nfe->FecharPendente(n.NumID());
        return n.NumID();
    }
    // Puts the configuration and the exchange folder before the command's own arguments. The
    // signing test calls rodar directly, as it passes no configuration.
    Saida comando(QStringList args) { return rodar(QStringList{QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta} + args); }
    QString ini, pasta, protocolo;
};

// All three events use one key and are told apart by file name: event type, key, then a two-digit
// sequence. With --seq 2 the correction ends in 02; the other two give no sequence and end in 01.
TEST_F(ComandosDeEvento, CartaCancelamentoEManifestacao)
{
    const QString chave = autorizada(5001);
    Saida s = comando({QStringLiteral("evento"), QStringLiteral("cce"), chave,
                       QStringLiteral("Endereco de entrega: Rua das Flores 10"), QStringLiteral("--seq"),
                       QStringLiteral("2")});
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("135 - "))) << qPrintable(s.texto);
    QStringList f = acharQvrNfeEventos(pasta, QStringLiteral("110110") + chave + QStringLiteral("02-procEventoNFe.xml"));
    ASSERT_EQ(f.size(), 1) << qPrintable(s.texto);
    EXPECT_EQ(comptest::errosEsquema(lerQvrNfeEventos(f[0]), QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(lerQvrNfeEventos(f[0]), QStringLiteral("infEvento")), QString());

    s = comando({QStringLiteral("evento"), QStringLiteral("cancelamento"), chave, protocolo,
                 QStringLiteral("Venda desfeita a pedido do cliente")});
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    f = acharQvrNfeEventos(pasta, QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml"));
    ASSERT_EQ(f.size(), 1) << qPrintable(s.texto);
    EXPECT_EQ(comptest::errosEsquema(lerQvrNfeEventos(f[0]), QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Protocolo: ")));

    // the recipient's manifestation is registered by the national environment, whatever the state
    aut->limparPedidos();
    // The request log was emptied just before, so the send and the two earlier events are not
    // counted and the manifestation must be the single request.
    s = comando({QStringLiteral("evento"), QStringLiteral("manifestacao"), QStringLiteral("ciencia"), chave,
                 QStringLiteral("11222333000181")});
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // The recorded path carries the host the tool meant to reach, even though a loopback server
    // received the request.
    EXPECT_NE(pedidos[0].caminho.find("nfe.fazenda.gov.br"), std::string::npos) << pedidos[0].caminho;
    EXPECT_EQ(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("envConfRecebto_v1.00.xsd")), QString());
    EXPECT_EQ(acharQvrNfeEventos(pasta, QStringLiteral("210210") + chave + QStringLiteral("01-procEventoNFe.xml")).size(), 1);

    // Usage errors: the correction has no text here, and the manifestation below names a kind that
    // does not exist.
    EXPECT_EQ(comando({QStringLiteral("evento"), QStringLiteral("cce"), chave}).rc, 2);
    EXPECT_EQ(comando({QStringLiteral("evento"), QStringLiteral("manifestacao"), QStringLiteral("talvez"), chave,
                       QStringLiteral("11222333000181")})
                  .rc,
              2);
}

TEST_F(ComandosDeEvento, InutilizarDuasVezes)
{
    // Numbers 40 to 45 of series 3 in 2024, with the reason last. The same list is used for both
    // runs, so the second asks for exactly the range already voided.
    const QStringList args = {QStringLiteral("inutilizar"), QStringLiteral("12345678000195"), QStringLiteral("2024"),
                              QStringLiteral("3"),          QStringLiteral("40"),             QStringLiteral("45"),
                              QStringLiteral("Numeracao pulada por falha do sistema")};
    Saida s = comando(args);
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("102 - "))) << qPrintable(s.texto);
    const QStringList f = acharQvrNfeEventos(pasta, QStringLiteral("*-procInutNFe.xml"));
    ASSERT_EQ(f.size(), 1);
    // Kept in memory as the reference for the comparison after the refused second run.
    const QByteArray guardado = lerQvrNfeEventos(f[0]);
    EXPECT_EQ(comptest::errosEsquema(guardado, QStringLiteral("procInutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(guardado, QStringLiteral("infInut")), QString());
    EXPECT_FALSE(acharQvrNfeEventos(pasta, QStringLiteral("*-ped-inu.xml")).isEmpty());

    s = comando(args);
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("563 - "))) << qPrintable(s.texto);
    // The refusal must not replace or damage the proof of the first voiding.
    EXPECT_EQ(lerQvrNfeEventos(f[0]), guardado);
    EXPECT_EQ(comando({QStringLiteral("inutilizar"), QStringLiteral("12345678000195"), QStringLiteral("ano")}).rc, 2);
}

TEST_F(ComandosDeEvento, AssinarEventoLoteEInutilizacao)
{
    const QString senha = dir.filePath(QStringLiteral("senha-assinar.txt"));
    gravarQvrNfeEventos(senha, QByteArray::fromStdString(certs().clientPfxPassword));
    const QString pfx = QString::fromStdString(certs().clientPfx);

    // Built in-process and left unsigned, so a signature found later can only come from the
    // command. GerarXML has to run before the generator's text is read.
    TinutNFe inut;
    inut.cUF = 35;
    inut.ano = 2024;
    inut.CNPJ = QStringLiteral("12345678000195");
    inut.modelo = 55;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    inut.xJust = QStringLiteral("Numeracao pulada por falha do sistema");
    inut.Versao = QStringLiteral("4.00");
    inut.GerarXML();
    const QString arqInut = dir.filePath(QStringLiteral("inut.xml"));
    gravarQvrNfeEventos(arqInut, inut.Gerador().ArquivoFormatoXML().toUtf8());

    TEventoNFe lote;
    lote.idLote = 3;
    const QString chave = QStringLiteral("35240112345678000195650010000050011000050014");
    // Two events in one batch, with sequences 1 and 2, show that the command signs every event and
    // not just the first.
    for (int seq = 1; seq <= 2; ++seq) {
        TInfEvento &e = lote.Evento.New().InfEvento;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("12345678000195");
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        e.detEvento.xCorrecao = QStringLiteral("Correcao %1 do endereco de entrega").arg(seq);
        e.detEvento.SetxCondUso(QString());
    }
    lote.GerarXML();
    const QString arqLote = dir.filePath(QStringLiteral("lote.xml"));
    gravarQvrNfeEventos(arqLote, lote.Gerador().ArquivoFormatoXML().toUtf8());

    const QString saida = dir.filePath(QStringLiteral("assinados"));
    Saida s = rodar({QStringLiteral("-p"), saida, QStringLiteral("assinar"), arqInut, QStringLiteral("--pfx"), pfx,
                     QStringLiteral("--senha-arquivo"), senha});
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    // The output name is the input's base name plus a suffix: inut.xml becomes inut-assinado.xml
    // in the folder given with -p.
    const QByteArray assinado = lerQvrNfeEventos(saida + QStringLiteral("/inut-assinado.xml"));
    EXPECT_EQ(comptest::errosEsquema(assinado, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(assinado, QStringLiteral("infInut")), QString());

    s = rodar({QStringLiteral("-p"), saida, QStringLiteral("assinar"), arqLote, QStringLiteral("--pfx"), pfx,
               QStringLiteral("--senha-arquivo"), senha});
    ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
    const QByteArray l = lerQvrNfeEventos(saida + QStringLiteral("/lote-assinado.xml"));
    EXPECT_EQ(comptest::errosEsquema(l, QStringLiteral("envCCe_v1.00.xsd")), QString());
    EXPECT_EQ(l.count("<Signature xmlns"), 2);
    for (int i = 0; i < 2; ++i) {
        // Cuts out one event at a time, so each signature is verified on its own. The 9 is the
        // length of the closing tag: for the second event the search starts just past the first
        // closing tag, and the slice runs up to and including its own.
        const qsizetype a = l.indexOf("<evento ", i == 0 ? 0 : l.indexOf("</evento>") + 9);
        const QByteArray ev = l.mid(a, l.indexOf("</evento>", a) + 9 - a);
        EXPECT_EQ(comptest::errosAssinatura(ev, QStringLiteral("infEvento")), QString()) << i;
    }

    // a wrong password or another document fails without writing
    gravarQvrNfeEventos(senha, "errada");
    EXPECT_EQ(rodar({QStringLiteral("-p"), saida, QStringLiteral("assinar"), arqInut, QStringLiteral("--pfx"), pfx,
                     QStringLiteral("--senha-arquivo"), senha})
                  .rc,
              1);
    // Leaving out the certificate is a usage error (2), unlike the wrong password above, which
    // fails while signing (1).
    EXPECT_EQ(rodar({QStringLiteral("-p"), saida, QStringLiteral("assinar"), arqInut}).rc, 2);

    // a signed batch the disk cannot take (larger than the file's buffer, so written at once and cut
    // with no error) is told by its file, and the file signed before stays whole
    gravarQvrNfeEventos(senha, QByteArray::fromStdString(certs().clientPfxPassword));
    TEventoNFe grande;
    grande.idLote = 4;
    for (int seq = 1; seq <= 20; ++seq) {
        TInfEvento &e = grande.Evento.New().InfEvento;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("12345678000195");
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        // Padding each correction to 1000 characters gives 20 x 1000 = 20000 characters before any
        // markup, so the signed batch is larger than the 20000 set for the full disk below.
        e.detEvento.xCorrecao = QStringLiteral("Correcao %1 do endereco de entrega ").arg(seq).leftJustified(1000, u'x');
        e.detEvento.SetxCondUso(QString());
    }
    grande.GerarXML();
    const QString arqGrande = dir.filePath(QStringLiteral("lote-grande.xml"));
    gravarQvrNfeEventos(arqGrande, grande.Gerador().ArquivoFormatoXML().toUtf8());
    const QString destino = saida + QStringLiteral("/lote-grande-assinado.xml");
    // Plants an earlier result under the exact name the command will write, so that a partial
    // overwrite can be detected.
    gravarQvrNfeEventos(destino, "assinado antes");
    {
        // The limit starts after the input files are written and ends with this block, so it
        // covers the command's run and not the test's own preparation. The right password is back
        // in its file by now; otherwise the run would fail before reaching the disk.
        qvrtest::DiscoCheio cheio(20000);
        s = rodar({QStringLiteral("-p"), saida, QStringLiteral("assinar"), arqGrande, QStringLiteral("--pfx"), pfx,
                   QStringLiteral("--senha-arquivo"), senha});
    }
    EXPECT_EQ(s.rc, 1) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(platform::MensagemNaoGravado(destino))) << qPrintable(s.texto);
    EXPECT_EQ(lerQvrNfeEventos(destino), "assinado antes");
}

} // namespace
