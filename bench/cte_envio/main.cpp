// cte_envio_bench [n]: n road CT-e (default 100) sent synchronously to the loopback authority, beside
// the floors of the same run: the bare HTTPS POST of the same request bytes on one kept-alive
// connection (libcurl), a bare durable sync of a document's size, and the bare TDFeSSL signing plus
// schema validation of the same bytes. Aims: the local work (generate, sign, QR-code group, modal and
// document validation, envelope) within 1.5 times that signing floor; at most 2 journal syncs a
// document. Run it on one core (taskset -c 0) to read the figures as the aims mean them.

#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "apoio/post_nu.h"
#include "apoio/componente_autoridade.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

QString fontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

void configurar(RIDOzCTe &c, const qvrtest::TestCerts &certs, const QString &tabela, const QString &pasta)
{
    qvrbench::ConfigurarEnvioMedido(c, certs, tabela, pasta, fontes() + QStringLiteral("/data/schemas/cte-PL_CTe_400/"));
}

Conhecimento &novo(RIDOzCTe &c, int numero)
{
    c.Conhecimentos().Clear();
    Conhecimento &k = c.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.CTe().ide.nCT = numero;
    k.CTe().ide.cCT = 0; // a new key each time
    k.CTe().procCTe.nProt.clear();
    return k;
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    QTemporaryDir dir;
    const qvrtest::TestCerts &certs = qvrtest::testCerts((dir.path() + QStringLiteral("/certs")).toStdString());
    qvrtest::AutoridadeFiscal aut(certs, fontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    const QString tabela = dir.filePath(QStringLiteral("tabela.ini"));
    aut.escreverTabela(fontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    RIDOzCTe cte;
    configurar(cte, certs, tabela, dir.filePath(QStringLiteral("Docs")));

    // warm-up: certificate, schemas, connection
    novo(cte, 1);
    cte.Enviar(QStringLiteral("1"));
    cte.FecharPendente(cte.Conhecimentos()[0].NumID());

    const int sincronias = TDiarioEnvio::GravacoesDuraveis();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        novo(cte, 10 + i);
        cte.Enviar(QString::number(10 + i));
        cte.FecharPendente(cte.Conhecimentos()[0].NumID());
    }
    const double total = t.nsecsElapsed() / 1e6;
    const double sincroniasPorDoc = double(TDiarioEnvio::GravacoesDuraveis() - sincronias) / n;

    // the floor of the wire: the last reception request's bytes posted bare
    qvrtest::PedidoRecebido ultimo;
    for (const auto &p : aut.pedidos())
        if (p.servico == "cte-recepcao")
            ultimo = p;
    const double nus = benchapoio::postsNus(certs, aut.baseUrl() + ultimo.caminho, ultimo.corpo, n);
    if (nus < 0) {
        std::fprintf(stderr, "o POST nu falhou\n");
        return 1;
    }

    // the local work of a send: generate, sign, QR-code group, modal then document validation, envelope
    t.restart();
    for (int i = 0; i < n; ++i) {
        Conhecimento &k = novo(cte, 100000 + i);
        k.Assinar();
        k.Validar();
        (void)MontarEnvelopeDFe({"cteProc", "CTe", QStringLiteral("4.00"), cte.GetNameSpaceURI()}, k.XMLAssinado(),
                                "<protCTe versao=\"4.00\"/>");
    }
    const double local = t.nsecsElapsed() / 1e6 / n;

    // the signing floor: the bare signature of the same bytes, and their validation by the schema
    Conhecimento &k = novo(cte, 200000);
    const QByteArray bytes = k.GerarXML();
    k.Assinar();
    const AnsiString assinado(k.XMLAssinado());
    const QString xsd = cte.Configuracoes().Arquivos().PathSchemas() + QStringLiteral("cte_v4.00.xsd");
    t.restart();
    for (int i = 0; i < n; ++i) {
        (void)cte.SSL().Assinar(AnsiString(bytes), QStringLiteral("CTe"), QStringLiteral("infCte"));
        QString erro;
        (void)cte.SSL().Validar(assinado, xsd, erro);
    }
    const double assinatura = t.nsecsElapsed() / 1e6 / n;

    // the disk's floor: a record of a document's size appended, then fdatasync
    double sincronia = 0;
    {
        QFile f(dir.filePath(QStringLiteral("piso.log")));
        f.open(QIODevice::WriteOnly | QIODevice::Append);
        const QByteArray registro(bytes.size(), 'x');
        t.restart();
        for (int i = 0; i < n; ++i) {
            f.write(registro);
            f.flush();
            ::fdatasync(f.handle());
        }
        sincronia = t.nsecsElapsed() / 1e6 / n;
    }

    const double cada = total / n, piso = nus / n;
    std::printf("CT-e de ponta a ponta:    %8.1f por segundo (%.2f ms cada, %d documentos)\n", n * 1000.0 / total, cada, n);
    std::printf("Piso - POST HTTPS nu:     %8.2f ms cada (mesmos bytes, uma conexão mantida)\n", piso);
    std::printf("Piso - sincronia nua:     %8.2f ms (registro do tamanho do documento e fdatasync)\n", sincronia);
    std::printf("Piso - assinar e validar: %8.2f ms cada (TDFeSSL::Assinar e Validar dos mesmos bytes)\n", assinatura);
    std::printf("Trabalho local:           %8.2f ms cada (gerar, assinar, QR, validar modal e documento, envelope)\n", local);
    std::printf("Local / piso:             %8.2f (meta <= 1.5)\n", local / assinatura);
    std::printf("Sincronias do diário:     %8.2f por documento (meta <= 2)\n", sincroniasPorDoc);
    aut.stop();
    return 0;
}
