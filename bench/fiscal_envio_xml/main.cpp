// The accountant's archives of a month beside their floor: 20,000 NFC-e of about 8 KB and 2,000 NF-e
// from their stored copies, each archive (each row's file written and Deflated into the archive as
// the row is read) timed beside the bare select of the XML column through libpq plus libzip's
// Deflate of the same bytes. Prints both
// medians and their ratio (aim: within 2x), the round trips of a run and the peak memory a run adds,
// each at a quarter of the month and at the whole month: neither may grow with the rows. Then the
// refresh of 200 NFC-e at the loopback authority: the database round trips and the authority's
// requests per document.
#include "apoio/apoio_bench.h"

#include "fiscal/nfe/component/componente_fixture.h"
#include "invoicing/envioxml/atualizacao_nfce.h"
#include "shell/principal/tarefas/xml_contador.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace UFuncoesGerais;

namespace {

// A figure of the process's status in kB: "VmHWM" the peak resident memory since the last reset,
// "VmRSS" the resident memory now.
long statusKb(const QByteArray& campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo + ':')) return l.mid(campo.size() + 1).trimmed().split(' ').first().toLong();
    return 0;
}
void zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The floor: the XML column through bare libpq, each value Deflated into one archive by libzip.
void piso(QSqlDatabase db, const char* sql, const QString& zip)
{
    PGconn* c = qvrbench::Handle(db);
    PGresult* r = PQexec(c, sql);
    QFile::remove(zip);
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    for (int i = 0; i < PQntuples(r); ++i) {
        zip_source_t* s = zip_source_buffer(z, PQgetvalue(r, i, 0), zip_uint64_t(PQgetlength(r, i, 0)), 0);
        const zip_int64_t k = zip_file_add(z, QByteArray::number(i).append(".xml").constData(), s, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, zip_uint64_t(k), ZIP_CM_DEFLATE, 0);
    }
    zip_close(z);
    PQclear(r);
}

// The authority and a component configured for it, as the component's tests set them up.
struct Autoridade : comptest::Componente {
    void TestBody() override {}
    using Componente::adicionar;
    using Componente::aut;
    using Componente::configurar;
    using Componente::nfe;
    using Componente::SetUp;
    using Componente::TearDown;
};

// 200 NFC-e authorised at the authority, stored as sent without their protocol (the signed XML
// alone): each one the refresh finds newer at the authority. Round trips per document.
bool consultas(QSqlDatabase db, const QString& base)
{
    Autoridade a;
    a.SetUp();
    const int kDocumentos = qvrbench::Curto(200, 5);
    for (int i = 0; i < kDocumentos; ++i) {
        a.nfe->NotasFiscais().Clear();
        NotaFiscal& n = a.adicionar(*a.nfe, 50000 + i);
        if (!a.nfe->Enviar(1, false, true, false)) return false;
        a.nfe->FecharPendente(n.NumID());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado, "
                                 "xml_transmitido) VALUES (:n, 'N', :c, DATE '2031-06-10', 1, 'S', :x, :x2)"));
        q.bindValue(QStringLiteral(":n"), 950000 + i);
        q.bindValue(QStringLiteral(":c"), 50000 + i);
        q.bindValue(QStringLiteral(":x"), QString::fromUtf8(n.XMLAssinado()));
        q.bindValue(QStringLiteral(":x2"), QString::fromUtf8(n.XMLAssinado()));
        if (!q.exec()) return false;
    }
    a.aut->limparPedidos();
    const fiscalconfig::ConfiguradorNFCe conf = [&a](RIDOzNFe& c) { a.configurar(c); };
    int atualizadas = 0, viagensGravacao = 0;
    AtualizacaoXMLNFCe() = [&](QSqlDatabase escrita, const QSqlRecord& linha, QString* nota) {
        std::optional<XmlAtualizado> r;
        viagensGravacao += qvrbench::ViagensDe(escrita, [&] { r = envioxml::AtualizaXMLNFCe(escrita, linha, nota, conf); });
        if (r) ++atualizadas;
        return r;
    };
    const auto aceitar = [](const QString&, const QString&, const QString&, const QString&, int) { return true; };
    QElapsedTimer t;
    t.start();
    const int viagens = qvrbench::ViagensDe(db, [&] {
        GeraArquivosXML(db, 3, 0, {QDate(2031, 6, 1), QDate(2031, 6, 30)}, QStringLiteral("c@x.com"), base, aceitar);
    });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    AtualizacaoXMLNFCe() = nullptr;
    const int pedidos = a.aut->pedidosDe("consulta");
    std::printf("consulta de %d NFC-e: %.1f ms (%.1f ms por documento), %d atualizadas, pedidos à autoridade por documento "
                "%.2f, viagens da leitura %d, viagens da gravação por documento %.2f\n",
                kDocumentos, ms, ms / kDocumentos, atualizadas, double(pedidos) / kDocumentos, viagens,
                double(viagensGravacao) / kDocumentos);
    a.TearDown();
    return atualizadas == kDocumentos;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir pasta;
    qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", (pasta.path() + QStringLiteral("/cfg")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QVR_SOURCE_DIR")) qputenv("QVR_SOURCE_DIR", QVR_FONTES);
    QCoreApplication app(argc, argv);
    const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("bench_envio_xml"));
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("bench"), &p);

    if (argc > 1 && QByteArray(argv[1]) == "consultas") return consultas(db, pasta.filePath(QStringLiteral("consultas"))) ? 0 : 1;

    // December of 2030: 20,000 NFC-e and 2,000 NF-e, each XML about 8 KB of varied text.
    const QString xml = QStringLiteral("'<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe' || lpad(g::text, 44, '3') || "
                                       "'\">' || (SELECT string_agg(md5(g::text || '-' || k::text), '' ) FROM "
                                       "generate_series(1, 250) k) || '</infNFe></NFe></nfeProc>'");
    if (!qvrbench::Executar(db, QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado, "
                                 "xml_transmitido) SELECT 900000 + g, 'N', g, DATE '2030-12-01' + (g %% 31), 1, 'S', "
                                 "'<NFe/>', %1 FROM generate_series(1, %2) g")
                      .arg(xml, QString::number(qvrbench::Curto(20000, 200)))
                      .replace(QStringLiteral("%%"), QStringLiteral("%"))) ||
        !qvrbench::Executar(db, QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cancela, nome_arquivo, arquivo_transmitido) "
                                 "SELECT 900000 + g, 1, DATE '2030-12-01' + (g %% 31), 'Autorizado o uso da NF-e', 'N', "
                                 "lpad(g::text, 44, '3') || '-nfe.xml', %1 FROM generate_series(1, %2) g")
                      .arg(xml, QString::number(qvrbench::Curto(2000, 20)))
                      .replace(QStringLiteral("%%"), QStringLiteral("%"))) ||
        !qvrbench::Executar(db, QStringLiteral("ANALYZE vendas1")) || !qvrbench::Executar(db, QStringLiteral("ANALYZE nota1")))
        return 1;

    const PeriodoXml mes{QDate(2030, 12, 1), QDate(2030, 12, 31)};
    const PeriodoXml quarto{QDate(2030, 12, 1), QDate(2030, 12, 7)};
    const auto aceitar = [](const QString&, const QString&, const QString&, const QString&, int) { return true; };
    struct Caso {
        const char* nome;
        int tipo;
        const char* sqlPiso;
    } casos[] = {
        {"NFC-e", 3,
         "SELECT xml_transmitido FROM vendas1 WHERE np = 'N' AND numero_cfe > 0 AND emissao BETWEEN '2030-12-01' AND "
         "'2030-12-31' ORDER BY numero_cfe"},
        {"NF-e", 2, "SELECT arquivo_transmitido FROM nota1 WHERE emissao BETWEEN '2030-12-01' AND '2030-12-31' ORDER BY numero"},
    };
    std::printf("%-6s %12s %12s %7s %10s %10s %12s %12s\n", "tipo", "arquivo ms", "piso ms", "razao", "viagens/4",
                "viagens", "pico/4 kB", "pico kB");
    bool ok = true;
    for (const Caso& c : casos) {
        const QString base = pasta.filePath(QStringLiteral("envio"));
        const double programa = qvrbench::Medir(3, [&] { GeraArquivosXML(db, c.tipo, 0, mes, QStringLiteral("c@x.com"), base, aceitar); });
        const double chao = qvrbench::Medir(3, [&] { piso(db, c.sqlPiso, pasta.filePath(QStringLiteral("piso.zip"))); });
        const int viagensQuarto = qvrbench::ViagensDe(
            db, [&] { GeraArquivosXML(db, c.tipo, 0, quarto, QStringLiteral("c@x.com"), base, aceitar); });
        const int viagens =
            qvrbench::ViagensDe(db, [&] { GeraArquivosXML(db, c.tipo, 0, mes, QStringLiteral("c@x.com"), base, aceitar); });
        zerarPico();
        long antes = statusKb("VmRSS");
        GeraArquivosXML(db, c.tipo, 0, quarto, QStringLiteral("c@x.com"), base, aceitar);
        const long picoQuarto = statusKb("VmHWM") - antes;
        zerarPico();
        antes = statusKb("VmRSS");
        GeraArquivosXML(db, c.tipo, 0, mes, QStringLiteral("c@x.com"), base, aceitar);
        const long pico = statusKb("VmHWM") - antes;
        const double razao = chao > 0 ? programa / chao : 0;
        std::printf("%-6s %12.1f %12.1f %7.2f %10d %10d %12ld %12ld\n", c.nome, programa, chao, razao, viagensQuarto, viagens,
                    picoQuarto, pico);
        ok = ok && viagens == viagensQuarto;
    }
    std::printf("meta: arquivo <= 2x o piso; viagens e pico de memória iguais a 1/4 e ao mês inteiro\n");
    // the refresh of every document is the bench's own check, whatever the run
    if (!consultas(db, pasta.filePath(QStringLiteral("consultas")))) return 1;
    return qvrbench::StatusDasMetas(ok);
}
