// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, writes
// notes of 10, 100 and 990 items (ICMS codes, ST, IPI by rate and by unit, a discount and freight to
// spread) and prints for each, best of a few runs:
//  - GerarNFE without storing: read, checks, fill (the items' written sums taken as they are
//    filled), sign, validate;
//  - the floor: the component's write, sign and validate of the same document (Assinar, Validar),
//    right after each GerarNFE;
//  - the ratio (aim: at most 1.5 times the floor at every size), the best GerarNFE's own steps as it
//    timed them, what it spent outside them, and the statements the read sent (the same for any
//    number of items).
//
//   bench_nfe_geracao [--gravar <pasta>]

#include "apoio/apoio_bench.h"
#include "apoio/curto.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/emissao/geracao/dados_geracao.h"
#include "invoicing/emissao/geracao/gerador_nfe.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Root of the source tree, from which the certificate script and the XML schemas are found. An
// empty QVR_SOURCE_DIR counts as unset and falls back to QVR_FONTES_PADRAO, which the build has to
// define as a string literal.
QString raizBenchGeracao()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

// Registers the connection in Qt's global list under `nome`, so it outlives the returned handle
// and can be fetched again by that name. A failed open ends the process with status 2, so callers
// receive an open connection and test nothing.
QSqlDatabase conectaBenchGeracao(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    // Unlike the host and the user, the port has no fallback here: an unset variable reads as 0.
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// The test company's certificate: QVR_TEST_CERTS when the test command made them, else made here.
QString certificadosBenchGeracao(QTemporaryDir& dir)
{
    // The variable alone is not enough: the folder must hold empresa.pfx, otherwise a new set is
    // made in `dir`. In that case the returned path lives only as long as `dir`, which the caller
    // must keep until the last use of the certificates. An empty result means the script failed.
    const QString pronto = qEnvironmentVariable("QVR_TEST_CERTS");
    if (!pronto.isEmpty() && QFile::exists(pronto + QStringLiteral("/empresa.pfx")))
        return pronto;
    QProcess p;
    p.start(QStringLiteral("bash"), {raizBenchGeracao() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"), dir.path()});
    p.waitForFinished(120000);
    return p.exitCode() == 0 ? dir.path() : QString();
}

// Prepares the component for a run that depends on local files only: certificate, password and
// schemas are read from disk. The schema folder and the document version set at the end go
// together, so change both or neither.
void configurarBenchGeracao(RIDOzNFe& nfe, const QString& certs)
{
    // The whole content of the file becomes the password, with no trimming, so a line break at its
    // end would count as part of it.
    QFile senha(certs + QStringLiteral("/pfx-senha.txt"));
    senha.open(QIODevice::ReadOnly);
    TConfiguracoesNFe& cf = nfe.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Certificados().SetArquivoPFX(certs + QStringLiteral("/empresa.pfx"));
    cf.Certificados().SetSenha(AnsiString(senha.readAll()));
    cf.Arquivos().SetPathSchemas(raizBenchGeracao() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
    // A fixed offset keeps the machine's own time zone out of the documents.
    cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    cf.Geral().SetModeloDF(moNFe);
    cf.Geral().VersaoDF = ve400;
}

// Writes one note of `itens` items, plus the company, product and customer rows the notes share.
// Item g is worth g * 1.5 and takes its ICMS code from g % 7: item 1 gets '10', with ST of
// round(2.10 * 0.18 - 0.27, 2) = 0.11. For 10 items the products add up to 82.50, the ST of items
// 1, 5, 6 and 8 to 2.16, and the IPI of items 5 and 10 to 0.75 + 0.70, so valor_nota is 82.50 +
// 2.16 + 1.45 + 25 - 10 = 101.11.
void notaBenchGeracao(QSqlDatabase db, int numero, int itens)
{
    const char* comandos[] = {
        "INSERT INTO parametros_nota (estacao, loja, certificado_numserie, geral_formaemissao, geral_serie, geral_regimecrt, "
        "webservice_versao, webservice_ambiente, webservice_uf, emitente_cnpj, emitente_ie, emitente_razaosocial, emitente_logradouro, "
        "emitente_numero, emitente_bairro, emitente_cod_cidade, emitente_cidade, emitente_uf, emitente_cep) VALUES (1, 1, 'S', 0, 1, 2, "
        "'4.00', 1, 'SP', '12345678000195', '111222333444', 'EMPRESA TESTE LTDA', 'RUA DAS FLORES', '100', 'CENTRO', 3550308, "
        "'SAO PAULO', 'SP', '01001-000') ON CONFLICT DO NOTHING",
        "INSERT INTO ncm (ncm, aliq_nac, aliq_imp, paliq_est, paliq_mun) VALUES ('73181500', 15, 20, 18, 0)",
        "INSERT INTO produtos (codigo, nome, un, classifica_origem, ativo) VALUES (801, 'PARAFUSO', 'UN', '0 - Nacional', true) "
        "ON CONFLICT DO NOTHING",
        "INSERT INTO clientes (codigo, nome, pessoa, cnpj, ie, contribuinte_icms, codigo_pais, nome_estado, endereco, numero, bairro, "
        "codigo_cidade, nome_cidade, cep) VALUES (9101, 'CLIENTE DESTINO LTDA', 'J', '98765432000198', '244555666777', 1, 1058, 'SP', "
        "'AVENIDA BRASIL', '2000', 'JARDIM', '3509502', 'CAMPINAS', '13010-000') ON CONFLICT DO NOTHING",
    };
    // The array is read as Latin-1, so its text has to stay plain ASCII: an accent saved as UTF-8
    // would reach the database as two characters.
    for (const char* c : comandos)
        funcoes::ExecuteSQL(QString::fromLatin1(c), db);
    const funcoes::Parametros p{{QStringLiteral(":pN"), numero}, {QStringLiteral(":pQ"), itens}};
    // The discount of 10 and the freight of 25 appear again as constants in the total computed by
    // the last statement; a change here must be made there too. Likewise the remainders 1, 5 and 6
    // that mark ST below must keep matching the codes '10', '70' and '90' summed there.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, hora_emissao, natureza, tipo_se, tipo, frete, consumidor, "
                                       "presencial, codigo_cliente, status, desconto, valor_frete) VALUES (:pN, 1, CURRENT_DATE, '10:00', "
                                       "'VENDA', 'S', '2', '0', '0', '1', 9101, 'Em Digitação', 10, 25)"),
                        p, db);
    // ST codes carry their base and value; every fifth item IPI 50, by unit every tenth
    funcoes::ExecuteSQL(QStringLiteral(
                            "INSERT INTO nota2 (numero, loja, codigo_produto, nome_produto, ncm, cfop, un, qtd, valor_un, valor_total, p_s, "
                            "cst_icms, icms, base_icms, valor_icms, base_subs, icms_subst, valor_subs, mva_ajustado, pdif, vdif, "
                            "cst_ipi, ipi_tipo_calculo, ipi, base_ipi, valor_ipi, ipi_qtd_un_padrao, ipi_valor_un, "
                            "cst_pis, pis, base_pis, valor_pis, cst_cofins, cofins, base_cofins, valor_cofins) "
                            "SELECT :pN, 1, 801, 'PARAFUSO ' || g, '73181500', 5102, 'UN', 1, g * 1.5, g * 1.5, 'P', c.cst, 18, g * 1.5, "
                            "round(g * 0.27, 2), CASE WHEN c.st THEN round(g * 2.1, 2) ELSE 0 END, 18, "
                            "CASE WHEN c.st THEN round(g * 2.1 * 0.18 - g * 0.27, 2) ELSE 0 END, 40, "
                            "CASE WHEN c.cst = '51' THEN 50 ELSE 0 END, CASE WHEN c.cst = '51' THEN round(g * 0.135, 2) ELSE 0 END, "
                            "CASE WHEN g % 5 = 0 THEN '50' ELSE '53' END, CASE WHEN g % 10 = 0 THEN 'U' ELSE 'P' END, 10, "
                            "CASE WHEN g % 5 = 0 THEN g * 1.5 ELSE 0 END, CASE WHEN g % 5 = 0 THEN round(g * 0.15, 2) ELSE 0 END, 2, 0.35, "
                            "'01', 1.65, g * 1.5, round(g * 0.02475, 2), '01', 7.6, g * 1.5, round(g * 0.114, 2) "
                            "FROM generate_series(1, :pQ) g, LATERAL (SELECT (ARRAY['00','10','20','40','51','70','90'])[1 + g % 7] AS cst, "
                            "(g % 7) IN (1, 5, 6) AS st) c"),
                        p, db);
    // the header's totals as the entry form computes them
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET valor_produtos = s.prod, valor_nota = s.prod + s.st + s.ipi + 25 - 10 FROM ("
                                       "SELECT SUM(valor_total) AS prod, SUM(CASE WHEN cst_icms IN ('10','70','90') THEN valor_subs ELSE 0 END) AS st, "
                                       "SUM(CASE WHEN cst_ipi = '50' THEN CASE WHEN ipi_tipo_calculo = 'U' THEN round(ipi_qtd_un_padrao * ipi_valor_un, 2) "
                                       "ELSE valor_ipi END ELSE 0 END) AS ipi FROM nota2 WHERE numero = :pN AND loja = 1) s "
                                       "WHERE numero = :pN AND loja = 1"),
                        {{QStringLiteral(":pN"), numero}}, db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The option is recognised only as the first argument with the folder right after it; in any
    // other position it is ignored and nothing is written.
    const QString pastaGravar = args.size() >= 3 && args.at(1) == QLatin1String("--gravar") ? args.at(2) : QString();
    // Declared at the top of main because the certificates made in it are read until the last note
    // is signed and copied; its destructor removes them.
    QTemporaryDir dirCerts;
    const QString certs = certificadosBenchGeracao(dirCerts);
    // Checked before the database is created, so this early return leaves nothing to drop.
    if (certs.isEmpty()) {
        std::fprintf(stderr, "não foi possível criar os certificados de teste\n");
        return 1;
    }
    // The process number keeps simultaneous runs on one server from colliding.
    const QString banco = QStringLiteral("bench_nfe_geracao_%1").arg(QCoreApplication::applicationPid());
    {
        // Cloning is done from the postgres database, since PostgreSQL refuses to copy a template
        // that has other sessions connected. The name goes in as text because an identifier cannot
        // be a bound parameter.
        QSqlDatabase adm = conectaBenchGeracao(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    // Becomes 1 only when a note is not generated. A missed ratio is reported in the output and
    // leaves the exit status at 0.
    int rc = 0;
    {
        // This block ends the life of the handle, the component and the generator before the
        // connection is removed below; Qt requires that no copy of a connection be in use at that
        // point.
        QSqlDatabase db = conectaBenchGeracao(QStringLiteral("bench"), banco);
        // Shared with the generator: each Gerar leaves its note in this component, and the floor
        // is measured on that same note.
        RIDOzNFe nfe;
        configurarBenchGeracao(nfe, certs);
        // 990 is the largest number of items an NF-e may hold. The position in the list gives the
        // note its number, so with three sizes note 3 is the one with 990 items; the measuring
        // loop derives the number the same way.
        const std::vector<int> tamanhos = qvrbench::Curto({10, 100, 990}, {20});
        for (size_t k = 0; k < tamanhos.size(); ++k) notaBenchGeracao(db, int(k) + 1, tamanhos[k]);
        // statistics, as a shop's database keeps them (a table never analysed is planned blind)
        funcoes::ExecuteSQL(QStringLiteral("ANALYZE"), db);
        nfegeracao::GeradorNFe g(db, nfe, 1);
        // the certificate, the schema set and the connection's statements met once, as a running
        // program has them before its first note
        if (!g.Gerar(1, 1, false).gerada) rc = 1;
        std::printf("carga da máquina (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
        std::printf("GerarNFE e o piso (ms); os passos do melhor GerarNFE, medidos dentro dele (ms):\n");
        std::printf("%6s %10s %10s %7s | %8s %8s %8s %8s %8s %8s | %s\n", "itens",
                    "GerarNFE", "piso", "razão", "leitura", "confer.", "preench.", "assin.", "valid.", "resto", "comandos");
        bool metas = true;
        // A failed warm-up skips the table through the test of rc, yet control still reaches the
        // dropping of the database.
        for (size_t k = 0; k < tamanhos.size() && rc == 0; ++k) {
            const int itens = tamanhos[k], numero = int(k) + 1;
            // The largest note gets fewer laps because each one takes longer. The minimum is kept,
            // as interference from the machine can only add time.
            const int voltas = qvrbench::Curto(itens >= 990 ? 7 : 21, 1);
            double melhor = 1e9, piso = 1e9;
            nfegeracao::ResultadoGeracaoNFe r, melhorR;
            for (int volta = 0; volta < voltas; ++volta) {
                QElapsedTimer t;
                t.start();
                r = g.Gerar(1, numero, false);
                // Read before the result is examined or copied, so neither is charged to GerarNFE.
                const double ms = t.nsecsElapsed() / 1e6;
                if (!r.gerada) {
                    std::fprintf(stderr, "a nota não foi gerada: %s\n", qPrintable(r.Mensagem()));
                    rc = 1;
                    // Leaves only the laps; the test of rc after them ends the sizes.
                    break;
                }
                if (ms < melhor) {
                    melhor = ms;
                    // The whole result is kept with its time, so the steps printed belong to the
                    // very lap whose total is shown. Taking the best of each step apart would mix
                    // laps and make the remainder meaningless.
                    melhorR = r;
                }
                // the floor: the same document written, signed and validated by the component alone
                NotaFiscal& n = nfe.NotasFiscais().Items(0);
                t.restart();
                // Signing comes first because the schema requires the signature in the document
                // being validated.
                n.Assinar();
                n.Validar();
                // The floor has its own minimum, so the ratio may compare two different laps.
                // Alternating both measures in one loop exposes them to similar machine
                // conditions.
                piso = std::min(piso, t.nsecsElapsed() / 1e6);
            }
            if (rc != 0) break;
            const nfegeracao::TemposGeracaoNFe& p = melhorR.tempos;
            const double resto = melhor - (p.leitura + p.conferencias + p.preenchimento + p.assinatura + p.validacao);
            // The comparison uses the unrounded ratio: 1.504 is printed as 1.50 and still misses
            // the goal. One miss at any size holds for the final line.
            metas = metas && melhor / piso <= 1.5;
            std::printf("%6d %10.2f %10.2f %7.2f | %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f | %d%s\n", itens, melhor, piso, melhor / piso,
                        p.leitura, p.conferencias, p.preenchimento, p.assinatura, p.validacao, resto, melhorR.comandos,
                        melhor / piso <= 1.5 ? "" : "  (meta <= 1,50 NÃO ATINGIDA)");
            if (!pastaGravar.isEmpty()) {
                QDir().mkpath(pastaGravar);
                QFile f(pastaGravar + QStringLiteral("/") + melhorR.nomeArquivo);
                // One file per size, under the name the generator gave it; a file of that name
                // from an earlier run is replaced.
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(melhorR.xml);
                // QFile::copy does not overwrite, so an existing ca.pem has to go first, including
                // the one copied for the previous size.
                QFile::remove(pastaGravar + QStringLiteral("/ca.pem"));
                QFile::copy(certs + QStringLiteral("/ca.pem"), pastaGravar + QStringLiteral("/ca.pem"));
                std::printf("gravados %s e ca.pem em %s\n", qPrintable(melhorR.nomeArquivo), qPrintable(pastaGravar));
            }
        }
        std::printf("carga da máquina ao fim (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
        std::printf("GerarNFE: ler, conferir, preencher e somar, assinar, validar (melhor de várias); piso: o mesmo documento "
                    "escrito, assinado e validado pelo componente, logo depois de cada GerarNFE; meta <= 1,50 em todos os "
                    "tamanhos: %s; resto: o que GerarNFE gastou fora dos passos\n",
                    metas ? "atingida" : "NÃO ATINGIDA");
    }
    // Closes the session on the cloned database, which PostgreSQL would otherwise count as a user
    // of it when it is dropped.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // Fetches the connection registered at the start. The drop has to come from here, as a
        // session cannot drop the database it is connected to.
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        qvrbench::ApagarBanco(adm, banco);
    }
    return rc;
}
