// Speed of the SNGPC movement message of a month: the program's whole path (the period's movements
// read, the document built and validated by the shipped set, written, zipped and hashed) beside the
// floor of the same run: libxml2 parsing the same bytes, validating them with the same compiled set
// and the file zipped. Also the round trips of the build for a month and for a tenth of it: a fixed
// number of statements whatever the movements.
//   bench_pharmacy [--movimentos N] [--rodadas R]
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "apoio/memoria.h"
#include "pharmacy/sngpc/mensagem_sngpc.h"
#include "platform/settings.h"
#include "platform/zip/compactacao.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace farmacia::sngpc;

namespace {

double msDe(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The best of the rounds (the machine's noise only adds).
double melhor(int rodadas, const std::function<void()>& f)
{
    double m = 1e300;
    for (int i = 0; i < rodadas; ++i) m = std::min(m, msDe(f));
    return m;
}

// A month of movements: a third entries of two items, half sales of one, the rest posted losses.
void semear(QSqlDatabase db, int movimentos)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; DELETE FROM vendas2_sngpc; "
                                       "DELETE FROM vendas1_sngpc; DELETE FROM perdas"),
                        db);
    const int entradas = movimentos / 3, vendas = movimentos / 2, perdas = movimentos - entradas - vendas;
    funcoes::ExecuteSQL(
        QStringLiteral(
            "INSERT INTO entrada1_sngpc (lancamento, numeronotafiscal, datanotafiscal, cnpj, dta_recebe, lancado) "
            "SELECT g, 1000 + g, DATE '2026-11-01' + (g % 30), '22.333.444/0001-90', DATE '2026-11-01' + (g % 30), 'S' "
            "FROM generate_series(1, %1) g;"
            "INSERT INTO entrada2_sngpc (lancamento, nrm, lote, quantidade, un, classe_terapeutica) "
            "SELECT g, '10047012' || lpad((g % 500)::text, 5, '0'), 'L' || (g % 40), 10, 1, 1 FROM generate_series(1, %1) g "
            "UNION ALL SELECT g, '10047013' || lpad((g % 500)::text, 5, '0'), 'M' || (g % 40), 3, 2, 2 FROM generate_series(1, %1) g;"
            "INSERT INTO vendas1_sngpc (lancamento, tipo_receita, numero_receita, data_prescricao, nome_prescritor, "
            "nro_reg_profissional, conselho_profissional, uf_conselho, uso_medicamento, nome_comprador, tipo_doc_comprador, "
            "nro_doc_comprador, orgao_exp_docto, uf_emissao_docto, data_venda, lancado, paciente, idade, unidade_idade, sexo, cid10) "
            "SELECT g, CASE WHEN g % 2 = 0 THEN 5 ELSE 1 END, 'R-' || g, DATE '2026-11-01' + (g % 30), 'JOSÉ DA SILVA', "
            "10000 + g, 'CRM', 'SP', 1, 'MARIA CONCEIÇÃO ' || g, 2, '12.345.678-' || (g % 10), 'SSP', 'SP', "
            "DATE '2026-11-01' + (g % 30), 'S', CASE WHEN g % 2 = 0 THEN 'MARIA CONCEIÇÃO' END, "
            "CASE WHEN g % 2 = 0 THEN 30 END, CASE WHEN g % 2 = 0 THEN 1 END, CASE WHEN g % 2 = 0 THEN 2 END, "
            "CASE WHEN g % 2 = 0 THEN 'J01' END FROM generate_series(1, %2) g;"
            "INSERT INTO vendas2_sngpc (lancamento, nrm, lote, qtd, uso_prolongado, un) "
            "SELECT g, '10047012' || lpad((g % 500)::text, 5, '0'), 'L' || (g % 40), 1, 'N', 1 FROM generate_series(1, %2) g;"
            "INSERT INTO perdas (lancamento, nrm, lote, qtd, data_perda, motivo_perda, lancado, un) "
            "SELECT g, '10047012' || lpad((g % 500)::text, 5, '0'), 'L' || (g % 40), 1, DATE '2026-11-01' + (g % 30), 2, 'S', 1 "
            "FROM generate_series(1, %3) g; ANALYZE")
            .arg(entradas)
            .arg(vendas)
            .arg(perdas),
        db);
}

xmlSchemaPtr compilarSet()
{
    const QByteArray arquivo = QFile::encodeName(QDir(PastaSchemas()).filePath(QStringLiteral("sngpc.xsd")));
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(arquivo.constData());
    xmlSchemaPtr s = xmlSchemaParse(ctx);
    xmlSchemaFreeParserCtxt(ctx);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int movimentos = 2000, rodadas = 5;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--movimentos")) movimentos = a[i + 1].toInt();
        if (a[i] == QLatin1String("--rodadas")) rodadas = std::max(1, a[i + 1].toInt());
    }
    QTemporaryDir cfg;
    qputenv("QVR_SETTINGS_DIR", cfg.path().toUtf8());
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("PastaSchemasSNGPC"),
                                 QStringLiteral(QVR_DADOS_BENCH "/schemas/sngpc"));
    const QString banco = QStringLiteral("bench_pharmacy_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        Emitente e;
        e.cnpj = QStringLiteral("11.222.333/0001-81");
        e.cpfResponsavel = QStringLiteral("123.456.789-09");
        const QDate de(2026, 11, 1), ate(2026, 11, 30);
        QTemporaryDir pasta;

        // round trips at a tenth and at the whole month
        semear(db, movimentos / 10);
        const int viagensDecimo = qvrbench::ViagensDe(db, [&] { MontarMovimento(db, e, de, ate); });
        // the peak memory of a build (the set already compiled), at a tenth and at the whole month
        const long picoDecimo = qvrbench::PicoDe([&] { MontarMovimento(db, e, de, ate); });
        semear(db, movimentos);
        const int viagens = qvrbench::ViagensDe(db, [&] { MontarMovimento(db, e, de, ate); });
        const long pico = qvrbench::PicoDe([&] { MontarMovimento(db, e, de, ate); });

        Mensagem m;
        ArquivosMensagem arq;
        QString hash;
        MontarMovimento(db, e, de, ate);  // the set compiled once, as the program keeps it
        const double programa = melhor(rodadas, [&] {
            m = MontarMovimento(db, e, de, ate);
            arq = Gravar(m, pasta.path());
            hash = MD5Arquivo(arq.zip);
        });

        const double soMontar = melhor(rodadas, [&] { m = MontarMovimento(db, e, de, ate); });
        const double soGravar = melhor(rodadas, [&] { arq = Gravar(m, pasta.path()); });
        const double soHash = melhor(rodadas, [&] { hash = MD5Arquivo(arq.zip); });

        // the floor: the same bytes parsed and validated by libxml2 with the same set, the file zipped
        xmlSchemaPtr set = compilarSet();
        const QString zipPiso = pasta.filePath(QStringLiteral("piso.zip"));
        bool valido = true;
        const double piso = melhor(rodadas, [&] {
            xmlDocPtr doc = xmlReadFile(QFile::encodeName(arq.xml).constData(), nullptr, XML_PARSE_NONET);
            xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(set);
            valido = valido && xmlSchemaValidateDoc(v, doc) == 0;
            xmlSchemaFreeValidCtxt(v);
            xmlFreeDoc(doc);
            QFile::remove(zipPiso);
            QString erro;
            UFuncoesGerais::CompactarArquivos(zipPiso, {arq.xml}, &erro);
        });
        xmlSchemaFree(set);

        std::printf("movimentos: %d (na mensagem: %d), %lld bytes, hash %s\n", movimentos, m.movimentos,
                    static_cast<long long>(QFileInfo(arq.xml).size()), qPrintable(hash));
        std::printf("memória da montagem: pico de %.1f MB com %d movimentos, %.1f MB com %d (meta: plana)\n", pico / 1024.0,
                    movimentos, picoDecimo / 1024.0, movimentos / 10);
        std::printf("viagens ao servidor da montagem: %d (com %d movimentos: %d)\n", viagens, movimentos / 10, viagensDecimo);
        std::printf("piso (libxml2 lê e valida os mesmos bytes com o mesmo set; zip do arquivo): %.1f ms%s\n", piso,
                    valido ? "" : " (o documento NÃO passou na validação)");
        std::printf("mensagem do mês (ler, montar, validar, gravar, zip, hash): %.1f ms (%.2f x o piso; meta <= 2 x)\n",
                    programa, programa / piso);
        std::printf("  montar e validar %.1f ms, gravar e zip %.1f ms, hash %.1f ms\n", soMontar, soGravar, soHash);
        if (viagens != viagensDecimo) std::printf("ATENÇÃO: o número de instruções varia com os movimentos\n");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha: %s\n", ex.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm2"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
