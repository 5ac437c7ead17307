// nfe_envio_bench [n]: n NFC-e (default 200) through the whole road against the loopback authority
// on one core, and where a send's time goes: the local work (generate, sign with QR, validate,
// nfeProc) without the network, the journal (its durable writes), the transport (a bare HTTPS POST
// of the same request bytes with libcurl on one kept-alive connection, less the authority's own
// time in it) and the authority (its serving threads' CPU time), each beside its own floor (the
// bare signature and schema validation of the same bytes, a bare durable write, the bare POST).
// Aims: at most 2 journal syncs a document, local work at most 3 ms a document. A send cannot come
// near the bare POST: its local work and its two durable syncs alone already cost more than half of it.

#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/nfe/component/nfeutil.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "apoio/post_nu.h"
#include "apoio/componente_autoridade.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

QString fontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

const QString kCSC = QStringLiteral("CSCTESTE0123456789");

void configurar(RIDOzNFe &c, const qvrtest::TestCerts &certs, const QString &tabela, const QString &pasta)
{
    qvrbench::ConfigurarEnvioMedido(c, certs, tabela, pasta, fontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    TConfiguracoesNFe &cf = c.Configuracoes();
    cf.Geral().SetModeloDF(moNFCe);
    cf.Geral().SetIdCSC(QStringLiteral("1"));
    cf.Geral().SetCSC(kCSC);
}

NotaFiscal &nova(RIDOzNFe &c, int numero)
{
    c.NotasFiscais().Clear();
    NotaFiscal &n = c.NotasFiscais().Add();
    nfefix::montar(n.NFe(), QStringLiteral("nfce-consumidor"));
    n.NFe().Ide.nNF = numero;
    n.NFe().infNFeSupl.qrCode.clear();
    n.NFe().infNFeSupl.urlChave.clear();
    return n;
}


// The CPU time of every thread of the process (the authority's included), in milliseconds.
double cpuDoProcessoMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// User and system CPU time of the whole process, in milliseconds.
struct CpuUsuarioSistema {
    double usuario = 0, sistema = 0;
};

CpuUsuarioSistema cpuUsuarioSistemaMs()
{
    rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return {r.ru_utime.tv_sec * 1e3 + r.ru_utime.tv_usec / 1e3, r.ru_stime.tv_sec * 1e3 + r.ru_stime.tv_usec / 1e3};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    QTemporaryDir dir;
    const qvrtest::TestCerts &certs = qvrtest::testCerts((dir.path() + QStringLiteral("/certs")).toStdString());
    qvrtest::AutoridadeFiscal aut(certs, fontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"), kCSC);
    aut.start();
    const QString tabela = dir.filePath(QStringLiteral("tabela.ini"));
    aut.escreverTabela(fontes() + QStringLiteral("/data/endpoints/VIRaServicosNFe.ini"), tabela);
    RIDOzNFe nfe;
    configurar(nfe, certs, tabela, dir.filePath(QStringLiteral("Docs")));

    // warm-up: certificate, schemas, connection
    nova(nfe, 1);
    nfe.Enviar(1, false, true);

    const int sincronias = TDiarioEnvio::GravacoesDuraveis();
    const qint64 esperaAntes = TDiarioEnvio::TempoDasGravacoesDuraveis();
    const int negociacoes = aut.handshakes();
    const double cpuAntes = cpuDoProcessoMs();
    const CpuUsuarioSistema usAntes = cpuUsuarioSistemaMs();
    const long long autAntes = aut.cpuNs();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        nova(nfe, 10 + i);
        nfe.Enviar(10 + i, false, true);
        nfe.FecharPendente(nfe.NotasFiscais()[0].NumID());
    }
    const double total = t.nsecsElapsed() / 1e6;
    const double cpuPorDoc = (cpuDoProcessoMs() - cpuAntes) / n;
    const CpuUsuarioSistema usDepois = cpuUsuarioSistemaMs();
    const double autPorDoc = (aut.cpuNs() - autAntes) / 1e6 / n;
    const double usuarioPorDoc = (usDepois.usuario - usAntes.usuario) / n;
    const double sistemaPorDoc = (usDepois.sistema - usAntes.sistema) / n;
    const double sincroniasPorDoc = double(TDiarioEnvio::GravacoesDuraveis() - sincronias) / n;
    const int novasNegociacoes = aut.handshakes() - negociacoes;
    const double esperaPorDoc = (TDiarioEnvio::TempoDasGravacoesDuraveis() - esperaAntes) / 1e6 / n;

    // the floor: the last authorisation request's bytes posted bare on one kept-alive connection
    qvrtest::PedidoRecebido ultimo;
    for (const auto &p : aut.pedidos())
        if (p.servico == "autorizacao")
            ultimo = p;
    const double cpuPisoAntes = cpuDoProcessoMs();
    const long long autPisoAntes = aut.cpuNs();
    const double nus = benchapoio::postsNus(certs, aut.baseUrl() + ultimo.caminho, ultimo.corpo, n);
    const double cpuPisoPorDoc = (cpuDoProcessoMs() - cpuPisoAntes) / n;
    const double autPisoPorDoc = (aut.cpuNs() - autPisoAntes) / 1e6 / n;
    if (nus < 0) {
        std::fprintf(stderr, "o POST nu falhou\n");
        return 1;
    }

    double cpuMarca = cpuDoProcessoMs();
    t.restart();
    for (int i = 0; i < n; ++i) {
        NotaFiscal &d = nova(nfe, 100000 + i);
        d.Assinar();
        d.Validar();
        TProcNFe p;
        p.cStat = 100;
        p.digVal = d.NFe().signature.DigestValue;
        (void)MontarNFeProc(d.XMLAssinado(), "<protNFe versao=\"4.00\"/>", QStringLiteral("4.00"));
    }
    const double local = t.nsecsElapsed() / 1e6;
    const double cpuLocal = (cpuDoProcessoMs() - cpuMarca) / n;

    // the journal's share as a send goes through it: the key's lock, the open entries read, bytes
    // as sent and state, nfeProc (each written to disk before going on), the entry closed
    double diario = 0;
    {
        NotaFiscal &j = nova(nfe, 300000);
        j.Assinar();
        const QByteArray proc = MontarNFeProc(j.XMLAssinado(), "<protNFe versao=\"4.00\"/>", QStringLiteral("4.00"));
        cpuMarca = cpuDoProcessoMs();
        t.restart();
        for (int i = 0; i < n; ++i) {
            TEntradaDiario e;
            e.Chave = QStringLiteral("%1").arg(i, 44, 10, QLatin1Char('0'));
            e.Estado = kEstadoEnviando;
            e.Digest = j.NFe().signature.DigestValue;
            TDiarioEnvio &diarioEnvio = nfe.Diario();
            diarioEnvio.Travar(e.Chave);
            (void)diarioEnvio.Pendentes();
            diarioEnvio.RegistrarEnvio(e, j.XMLAssinado());
            diarioEnvio.GravarProcessado(e.Chave, proc);
            diarioEnvio.Fechar(e.Chave);
        }
        diario = t.nsecsElapsed() / 1e6;
    }
    const double cpuDiario = (cpuDoProcessoMs() - cpuMarca) / n;

    // the disk's floor: one durable write of a document's size
    t.restart();
    for (int i = 0; i < n; ++i) {
        QSaveFile f(dir.filePath(QStringLiteral("piso.xml")));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(8000, 'x'));
        f.commit();
    }
    const double disco = t.nsecsElapsed() / 1e6;

    // the log's own durable step: a record of a document's size appended, then fdatasync
    double sincronia = 0;
    {
        QFile f(dir.filePath(QStringLiteral("piso.log")));
        f.open(QIODevice::WriteOnly | QIODevice::Append);
        const QByteArray registro(8000, 'x');
        t.restart();
        for (int i = 0; i < n; ++i) {
            f.write(registro);
            f.flush();
            ::fdatasync(f.handle());
        }
        sincronia = t.nsecsElapsed() / 1e6 / n;
    }

    // the signing floor: the bare signature of the same bytes and the schema validation of the signed
    // document, as the local part signs and validates it (its generation, QR group and nfeProc are ours)
    NotaFiscal &d = nova(nfe, 200000);
    const QByteArray bytes = d.GerarXML();
    d.Assinar();
    const AnsiString assinado(ExtrairElementoNFe(d.XMLAssinado()));
    const double versao = d.NFe().infNFe.Versao();
    const QString xsd = nfe.GerarNomeArqSchema(
        EhAutorizacao(VersaoDFDeNumero(versao), moNFCe, d.NFe().Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao, versao);
    QString erroPiso;
    if (!nfe.SSL().Validar(assinado, xsd, erroPiso)) {
        std::fprintf(stderr, "o piso não valida o documento assinado: %s\n", qPrintable(erroPiso));
        return 1;
    }
    t.restart();
    for (int i = 0; i < n; ++i) {
        (void)nfe.SSL().Assinar(AnsiString(bytes), QStringLiteral("NFe"), QStringLiteral("infNFe"));
        QString erro;
        (void)nfe.SSL().Validar(assinado, xsd, erro);
    }
    const double assinatura = t.nsecsElapsed() / 1e6;

    const double cada = total / n, piso = nus / n;
    std::printf("NFC-e de ponta a ponta:   %8.1f por segundo (%.2f ms cada)\n", n * 1000.0 / total, cada);
    std::printf("Piso - POST HTTPS nu:     %8.1f por segundo (%.2f ms cada; mesmos bytes, uma conexão mantida)\n",
                n * 1000.0 / nus, piso);
    std::printf("Envios / piso:            %8.2f\n", nus / total);
    std::printf("Sincronias do diário:     %8.2f por documento (meta <= 2); negociações TLS nos envios: %d\n",
                sincroniasPorDoc, novasNegociacoes);
    // What the durability rule costs on this disk: each document waits for its syncs whatever the
    // rest costs, so the best rate it allows is the floor's request plus those waits.
    std::printf("Espera do disco:          %8.2f ms por documento nos envios (%.2f sincronias; "
                "uma sincronia do log: %.2f ms)\n",
                esperaPorDoc, sincroniasPorDoc, sincronia);
    const double porSincronia = sincroniasPorDoc > 0 ? esperaPorDoc / sincroniasPorDoc : 0;
    std::printf("Teto com as sincronias:   %8.2f do piso (piso %.2f ms + %.2f sincronias x %.2f ms esperados nos "
                "envios; %.2f com a sincronia nua)\n",
                piso / (piso + esperaPorDoc), piso, sincroniasPorDoc, porSincronia,
                piso / (piso + sincroniasPorDoc * sincronia));
    std::printf("Envios sem a espera:      %8.2f do piso (%.2f ms cada fora das sincronias)\n",
                piso / std::max(1e-9, cada - esperaPorDoc), cada - esperaPorDoc);
    // the send by part: each measured on its own in this run; what is left is the component's own
    // bookkeeping between them (the answer read, the pending files, the state kept)
    const double parteLocal = local / n, parteDiario = diario / n, parteAutoridade = autPorDoc;
    const double parteTransporte = std::max(0.0, piso - autPisoPorDoc);
    const double resto = cada - parteLocal - parteDiario - parteAutoridade - parteTransporte;
    std::printf("O envio por parte (ms por documento, %% do envio):\n");
    const auto parte = [cada](const char *nome, double ms, const char *piso) {
        std::printf("  %-24s %7.2f ms  %5.1f%%  %s\n", nome, ms, 100 * ms / cada, piso);
    };
    parte("trabalho local", parteLocal, "(gerar, assinar com QR, validar, nfeProc)");
    parte("diário", parteDiario, "(gravado em disco antes de seguir)");
    parte("transporte", parteTransporte, "(o POST nu menos o tempo da autoridade nele)");
    parte("autoridade", parteAutoridade, "(CPU dos seus threads nos envios)");
    parte("o resto", resto, "(entre as partes: a resposta lida, os pendentes, o estado)");
    std::printf("CPU do processo:          %8.2f ms por documento nos envios (componente e autoridade; "
                "%.2f de usuário, %.2f de sistema)\n",
                cpuPorDoc, usuarioPorDoc, sistemaPorDoc);
    std::printf("CPU do componente:        %8.2f ms por documento nos envios (o processo sem a autoridade; no piso o "
                "cliente nu gasta %.2f ms)\n",
                cpuPorDoc - autPorDoc, cpuPisoPorDoc - autPisoPorDoc);
    std::printf("CPU da autoridade:        %8.2f ms por documento nos envios (%.2f ms por POST no piso)\n",
                autPorDoc, autPisoPorDoc);
    std::printf("Parte local:              %8.2f ms cada (gerar, assinar com QR, validar, nfeProc; meta <= 3 ms; "
                "CPU %.2f ms)\n",
                local / n, cpuLocal);
    std::printf("Diário de envio:          %8.2f ms cada (gravado em disco antes de seguir; CPU %.2f ms)\n", diario / n,
                cpuDiario);
    std::printf("Piso do disco:            %8.2f ms por gravação durável\n", disco / n);
    std::printf("Piso - assinar e validar: %8.2f ms cada (TDFeSSL::Assinar e Validar dos mesmos bytes)\n", assinatura / n);
    std::printf("Local / piso:             %8.2f\n", local / assinatura);
    aut.stop();
    return 0;
}
