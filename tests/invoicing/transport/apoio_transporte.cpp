/*
 * Supplies the transport tests with their database rows, component settings, reference files and
 * window handling. PrepararBase empties the tables and stores the issuer and the clients; the CT-e
 * and MDF-e inserters then add documents whose figures and client codes agree with those rows. The
 * configuring functions point a component at the test certificates and at the service table and
 * folder the caller gives. For e-mail, one function writes the account into the station's row and
 * another returns a callback that reads it back when a message is prepared. The window helpers
 * host a form in a real MDI area and close it in the ways a user can.
 */
#include "apoio_transporte.h"

#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "cte_apoio.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/mail/dfemailsmtp.h"
#include "component/mdfe_componente_apoio.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/janela_mdi.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlRecord>

namespace transporttest {

// For fixed statements without parameters; the arguments are in the reverse order of ExecuteSQL.
// The connection is passed by value, but a QSqlDatabase copy still refers to the same connection.
void Executar(QSqlDatabase db, const QString& sql) { funcoes::ExecuteSQL(sql, db); }

QString RaizFontes() { return QStringLiteral(QVR_FONTES_PADRAO); }

// Normally returns the stored reference and ignores atual. With QVR_GRAVAR_GOLDEN set, even to an
// empty value, it first overwrites the file with atual and reads that back, so a comparison made
// in such a run proves nothing. A file that cannot be opened gives an empty array, which then
// differs from any real output.
QByteArray Golden(const QString& nome, const QByteArray& atual)
{
    const QString caminho = RaizFontes() + QStringLiteral("/tests/invoicing/transport/golden/") + nome;
    if (qEnvironmentVariableIsSet("QVR_GRAVAR_GOLDEN")) {
        // This handle lives only inside the block, so the data is flushed and the file closed
        // before it is opened again for reading.
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) f.write(atual);
    }
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ConfigurarCTe(RIDOzCTe& cte, const qvrtest::TestCerts& certs, const QString& tabela, const QString& pasta)
{
    TConfiguracoesCTe& cf = cte.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Geral().SetSSLHttpLib(httpWinHttp);
    cf.Certificados().SetArquivoPFX(QString::fromStdString(certs.clientPfx));
    cf.Certificados().SetSenha(AnsiString(certs.clientPfxPassword.c_str()));
    // The local server's certificate is issued by the test authority, so the component has to be
    // told to trust it.
    cte.SSL().SetArquivoCA(QString::fromStdString(certs.caCert));
    cf.Arquivos().SetIniServicos(tabela);
    cf.Arquivos().SetPathSalvar(pasta);
    // The separator is appended here because the folder is handed over as a path prefix.
    cf.Arquivos().SetPathSchemas(ctetest::pastaSchemas() + QLatin1Char('/'));
    // Both saving switches, this one and the general one, are turned off, although a folder was
    // set just above.
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
    cf.WebServices().SetTimeOut(10000);
}

void ConfigurarMDFe(RIDOzMDFe& mdfe, const qvrtest::TestCerts& certs, const QString& tabela, const QString& pasta)
{
    // The shared MDF-e settings come first, because the lines below override parts of them; called
    // last, it could put its own values back.
    mdfetest::configurar(mdfe);
    TConfiguracoesMDFe& cf = mdfe.Configuracoes();
    cf.Geral().SetSSLHttpLib(httpWinHttp);
    cf.Certificados().SetArquivoPFX(QString::fromStdString(certs.clientPfx));
    cf.Certificados().SetSenha(AnsiString(certs.clientPfxPassword.c_str()));
    mdfe.SSL().SetArquivoCA(QString::fromStdString(certs.caCert));
    cf.Arquivos().SetIniServicos(tabela);
    cf.Arquivos().SetPathSalvar(pasta);
    // Events get a folder of their own under the caller's, so everything stays inside the
    // directory the test chose.
    cf.Arquivos().PathEvento = pasta + QStringLiteral("/Eventos");
    cf.WebServices().SetTimeOut(10000);
    cf.WebServices().SetIntervaloTentativas(200);
    cf.WebServices().SetTentativas(5);
}

void PrepararBase(QSqlDatabase db)
{
    // Detail tables are emptied before the tables they hang from, for example
    // mdfe_seguros_averbacao before mdfe_seguros and that before mdfe, so no row is left pointing
    // at a deleted one. Of the clients only codes 1 to 5 go, the ones inserted again below, which
    // lets the function run repeatedly on the same database.
    for (const char* sql :
         {"DELETE FROM nfe_operacoes", "DELETE FROM cte_notas_referenciadas", "DELETE FROM cte_componentes",
          "DELETE FROM cte_unidades", "DELETE FROM cte", "DELETE FROM mdfe_documentos", "DELETE FROM mdfe_percurso",
          "DELETE FROM mdfe_carregamento", "DELETE FROM mdfe_condutores", "DELETE FROM mdfe_seguros_averbacao",
          "DELETE FROM mdfe_seguros", "DELETE FROM mdfe_contratantes", "DELETE FROM mdfe_ciot", "DELETE FROM mdfe_vale_pedagio",
          "DELETE FROM mdfe_reboque", "DELETE FROM mdfe_lacres", "DELETE FROM mdfe", "DELETE FROM parametros_nota",
          "DELETE FROM clientes WHERE codigo BETWEEN 1 AND 5"})
        Executar(db, QString::fromLatin1(sql));
    // The issuer of every test document. Its CNPJ without punctuation, 12345678000195, is the one
    // built into the CT-e keys that InserirMDFe generates.
    Executar(db, QStringLiteral(
                     "INSERT INTO parametros_nota (estacao, loja, webservice_uf, emitente_cnpj, emitente_ie, "
                     "emitente_razaosocial, emitente_nomefantasia, emitente_logradouro, emitente_numero, emitente_complemento, "
                     "emitente_bairro, emitente_cod_cidade, emitente_cidade, emitente_cep, emitente_uf, emitente_telefone, "
                     "geral_regimecrt, cte_tipo, cte_ambiente, mdfe_ambiente, mdfe_emitente_transportadora) VALUES "
                     "(1, 1, 'SP', '12.345.678/0001-95', '244.123.456.119', 'TRANSPORTES TESTE LTDA', 'TRANSTESTE', "
                     "'AVENIDA DAS INDUSTRIAS', '200', '', 'DISTRITO INDUSTRIAL', 3509502, 'CAMPINAS', '13000-000', 'SP', "
                     "'1933334444', '2', 0, 1, 1, 0)"));
    // The five clients differ on purpose-relevant points: 1 is a company with all its main data, 2
    // a person with a CPF and no trade name, 3 has ISENTO as state registration, 4 is a company
    // without a trade name, and 5 is an insurer with a long name and a policy number. InserirCTe
    // refers to 1 as sender, 2 as recipient and 5 as insurer, so their codes must not be changed
    // alone.
    Executar(db, QStringLiteral(
                     "INSERT INTO clientes (codigo, nome, fantasia, pessoa, cpf, cnpj, ie, telefone, endereco, numero, "
                     "complemento, bairro, codigo_cidade, nome_cidade, cep, nome_estado, apolice_seguro) VALUES "
                     "(1, 'INDUSTRIA REMETENTE SA', 'REMETENTE', 'J', '', '98.765.432/0001-98', '111.222.333.444', "
                     "'1932100000', 'RUA DO REMETENTE', '100', '', 'CENTRO', '3509502', 'CAMPINAS', '13010-000', 'SP', ''), "
                     "(2, 'MARIA DESTINATARIA', '', 'F', '123.456.789-09', '', '', '2133330000', 'RUA DO DESTINO', '10', "
                     "'APTO 1', 'CENTRO', '3304557', 'RIO DE JANEIRO', '20040-000', 'RJ', ''), "
                     "(3, 'EXPEDIDORA LTDA', 'EXPEDIDORA', 'J', '', '11.222.333/0001-81', 'ISENTO', '', 'RUA A', '1', '', "
                     "'CENTRO', '3509502', 'CAMPINAS', '13010-000', 'SP', ''), "
                     "(4, 'EMPRESA SEM FANTASIA SA', '', 'J', '', '11.444.777/0001-61', '123456789', '', 'RUA B', '2', '', "
                     "'CENTRO', '3509502', 'CAMPINAS', '13010-000', 'SP', ''), "
                     "(5, 'SEGURADORA DE CARGAS DO BRASIL E DO MERCOSUL SA', 'SEGURA', 'J', '', '33.000.167/0001-01', '', "
                     "'', 'RUA C', '3', '', 'CENTRO', '3550308', 'SAO PAULO', '01000-000', 'SP', 'APOLICE-1234567890-XYZ')"));
}

// Each group is deleted before it is inserted, so a second call leaves the same rows instead of
// duplicates.
void PrepararTabelasEntrada(QSqlDatabase db)
{
    Executar(db, QStringLiteral("DELETE FROM cidades WHERE codigo_cidade IN ('3509502', '3304557')"));
    Executar(db, QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                                "(35, 'SP', 'SAO PAULO', '3509502', 'CAMPINAS'), (33, 'RJ', 'RIO DE JANEIRO', '3304557', 'RIO DE JANEIRO')"));
    // Code 9999 is deleted but not inserted again, so after this call the table is sure not to
    // have it.
    Executar(db, QStringLiteral("DELETE FROM cfop WHERE cfop IN (5353, 9999)"));
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cfop (cfop, descricao) VALUES (5353, :pD)"),
                        {{QStringLiteral(":pD"), QString::fromLatin1(kDescricaoCfop5353)}}, db);
    Executar(db, QStringLiteral("DELETE FROM unidade_medida WHERE un = 'KG'"));
    Executar(db, QStringLiteral("INSERT INTO unidade_medida (un, nome) VALUES ('KG', 'QUILOGRAMA')"));
}

// Expects the clients from PrepararBase. The main row goes in first and the detail rows follow
// under the same number.
void InserirCTe(QSqlDatabase db, int numero)
{
    // The amounts belong together: 12% of the 1500 base is the 180 of ICMS, and the components
    // below, 1200 + 300 + 0, add up to the 1500 of the service. Changing one means changing the
    // others.
    funcoes::ExecuteSQL(
        QStringLiteral(
            "INSERT INTO cte (numero, emissao, tipo_servico, codigo_cidade_ini, nome_cidade_ini, estado_ini, codigo_cidade_fim, "
            "nome_cidade_fim, estado_fim, tomador_servico, codigo_remetente, nome_remetente, codigo_destinatario, "
            "nome_destinatario, total_servico, valor_receber, cst_icms, bc_icms, aliquota_icms, valor_icms, declaracao, "
            "responsavel_seguro, codigo_seguradora, numero_averbacao_seguro, outras_caracteristicas, produto_predominante, "
            "obscont, rntrc, data_previsao, cfop, natureza_operacao, tipo_cte, forma_pagamento, indglobalizado, total_carga, "
            "status) VALUES (:pN, DATE '2026-12-02', 0, 3509502, 'CAMPINAS', 'SP', 3304557, 'RIO DE JANEIRO', 'RJ', 0, 1, "
            "'INDUSTRIA REMETENTE SA', 2, 'MARIA DESTINATARIA', 1500, 1500, '00', 1500, 12, 180, false, 4, 5, '000123', "
            "'PALETIZADA', 'PECAS AUTOMOTIVAS', 'ENTREGA AGENDADA', '12345678', DATE '2026-12-05', 5353, "
            "'PRESTACAO DE SERVICO DE TRANSPORTE', 0, 0, 'N', 35000, 'Em Digitação')"),
        {{QStringLiteral(":pN"), numero}}, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cte_notas_referenciadas (numero, nfe_referenciada) VALUES "
                                       "(:pN, :pA), (:pN, :pB)"),
                        {{QStringLiteral(":pN"), numero},
                         {QStringLiteral(":pA"), ctefix::chaveNFe(1)},
                         {QStringLiteral(":pB"), ctefix::chaveNFe(2)}},
                        db);
    // The third component is worth zero, so readers of these rows also meet a line that adds
    // nothing to the total.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cte_componentes (numero, componente, valor) VALUES "
                                       "(:pN, 'FRETE PESO', 1200), (:pN, 'PEDAGIO', 300), (:pN, 'SEGURO', 0)"),
                        {{QStringLiteral(":pN"), numero}}, db);
    // One weight with a fraction and one whole count, in different units, so neither the unit nor
    // the decimals can be taken for granted.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cte_unidades (numero, un, tipo_medida, qtd) VALUES "
                                       "(:pN, 'KG', 'PESO BRUTO', 1250.5), (:pN, 'UN', 'VOLUMES', 12)"),
                        {{QStringLiteral(":pN"), numero}}, db);
}

void InserirMDFe(QSqlDatabase db, int numero)
{
    const funcoes::Parametros p{{QStringLiteral(":pN"), numero}};
    // PrepararBase does not clear the vehicles, so this row may remain from an earlier test; the
    // conflict clause makes the repeat harmless.
    Executar(db, QStringLiteral("INSERT INTO veiculos (codigo) VALUES (7) ON CONFLICT DO NOTHING"));
    funcoes::ExecuteSQL(
        QStringLiteral(
            "INSERT INTO mdfe (numero, emissao, valor_total, peso_kg, rntrc, codigo_veiculo, placa_veiculo, "
            "tipo_carroceria_veiculo, tipo_rodado_veiculo, inf_adicionais, status, codigo_estado_inicio, codigo_estado_fim, "
            "renavan, tara, capacidadekg, capacidadem3, uf_licenciamento_veiculo, un_medida, tipo_carga, produto_predominante, "
            "ncm, cep_local_carga, cep_local_descarga) VALUES (:pN, DATE '2026-12-02', 35000, 1250.5, '12345678', 7, "
            "'ABC-1234', 'Fechada', 'Truck ', 'CARGA LACRADA', 'Em Digitação', 35, 33, '123456789', 8000, 12000, 60, 35, "
            "'KG', 'Carga Geral', 'PECAS AUTOMOTIVAS', '87089990', '13010-000', '20040-000')"),
        p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_carregamento (numero, codigo_estado, codigo_cidade, nome_estado, "
                                       "nome_cidade) VALUES (:pN, 35, 3509502, 'SP', 'CAMPINAS')"),
                        p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_percurso (numero, uf) VALUES (:pN, 'MG')"), p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_condutores (numero, codigo_condutor, nome_condutor, cpf_condutor) "
                                       "VALUES (:pN, 1, 'JOAO MOTORISTA', '123.456.789-09')"),
                        p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_contratantes (numero, cpfcnpj_contratante) VALUES (:pN, "
                                       "'98.765.432/0001-98')"),
                        p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_reboque (numero, codigo_reboque, renavan, tara, capacidadekg, "
                                       "capacidadem3, placa, uf_licenciamento, reboque_proprio, tipo_carroceria) VALUES "
                                       "(:pN, 8, '987654321', 5000, 20000, 80, 'XYZ-9876', 35, false, 'Aberta')"),
                        p, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_vale_pedagio (numero, tipo_pessoa, numero_comprovante, "
                                       "cpfcnpj_fornecedor_vale_pedagio, cpfcnpj_responsavel_pagto_vale_pedagio) VALUES "
                                       "(:pN, 'J', '00112233445566778899', '11.222.333/0001-81', '98.765.432/0001-98')"),
                        p, db);
    // The endorsements hang from the insurance row's own key, not from the manifest number, so the
    // insert returns the generated pk for the next statement.
    const int seg = funcoes::ValorSQL(QStringLiteral("INSERT INTO mdfe_seguros (numero, responsavel, nome_seguradora, "
                                                     "numero_apolice, cpfcnpj_seguradora) VALUES (:pN, 'Emitente', "
                                                     "'SEGURADORA DE CARGAS DO BRASIL E DO MERCOSUL SA', '123456789012345', "
                                                     "'33.000.167/0001-01') RETURNING pk"),
                                      p, db)
                        .toInt();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_seguros_averbacao (pk_seguro, averbacao) VALUES (:pS, 'AVERB0001'), "
                                       "(:pS, 'AVERB0002')"),
                        {{QStringLiteral(":pS"), seg}}, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_lacres (numero, lacre) VALUES (:pN, 'LACRE-01')"), p, db);
    // Number and code both follow i, so the three keys differ: for i = 2 the document number is 2
    // and the code 10000002.
    for (int i = 1; i <= 3; ++i)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO mdfe_documentos (numero, tipo_documento, chave_documento, cidade, uf, "
                                           "codigo_cidade) VALUES (:pN, 'CTE', :pC, 'RIO DE JANEIRO', 'RJ', 3304557)"),
                            {{QStringLiteral(":pN"), numero},
                             {QStringLiteral(":pC"), GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2),
                                                                      QStringLiteral("12345678000195"), 1, i, 1,
                                                                      10000000 + i, 57)}},
                            db);
}

void ContaEmailDaEstacao(QSqlDatabase db, int porta)
{
    // This is an UPDATE, so the station's row must already exist; without it nothing changes and
    // no error is raised here. The caller passes the port on which its local mail server listens.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET email_host = '127.0.0.1', email_port = :pPorta, "
                                       "email_user = 'loja@example.com', email_pass = 'segredo', email_SSL = 1 WHERE estacao = :pEst"),
                        {{QStringLiteral(":pPorta"), porta}, {QStringLiteral(":pEst"), kEstacao}}, db);
}

transportdesk::ContaEmailTransporte ContaEmailLida(QSqlDatabase db, const QString& ca)
{
    // The connection and the path are captured by value, so the callback can outlive this call.
    // The query runs on each use, so an account changed in the meantime is picked up.
    return [db, ca](TDFeMailSmtp& mail) {
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :pEst"), {{QStringLiteral(":pEst"), kEstacao}});
        TLinhaParametros linha;
        // Copies every column under its own name. If the station has no row, linha stays empty and
        // the mail object is configured from that.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i) linha.Definir(q.record().fieldName(i), q.value(i));
        ConfigurarMailSmtp(mail, linha, ca);
    };
}

JanelaPrincipalMdi::JanelaPrincipalMdi() : area(new QMdiArea(&janela))
{
    // The main window takes ownership of the area, so it is not deleted separately.
    janela.setCentralWidget(area);
    janela.resize(1366, 768);
    // Shown for real, so that minimising and closing act on visible windows.
    janela.show();
}

// After this returns the form may already have been deleted, so callers should watch it through a
// guarded pointer rather than use the raw one.
void FecharNaAreaMdi(FechoMdi fecho, QWidget* form, QMdiArea* area)
{
    switch (fecho) {
    case FechoMdi::X:
        // A form that is not inside an MDI subwindow gives null, and then nothing is closed.
        if (QMdiSubWindow* s = funcoes::JanelaMdiDe(form)) s->close();
        break;
    case FechoMdi::XMinimizada:
        if (QMdiSubWindow* s = funcoes::JanelaMdiDe(form)) {
            // Minimised first, so the close request reaches a window that is in that state.
            s->showMinimized();
            s->close();
        }
        break;
    case FechoMdi::Esc: {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QCoreApplication::sendEvent(form, &esc);
        break;
    }
    case FechoMdi::JanelaPrincipal:
        // subWindowList returns a list of its own, so closing windows does not disturb the loop.
        for (QMdiSubWindow* s : area->subWindowList()) s->close();
        break;
    }
    QCoreApplication::processEvents();
    // processEvents can leave deleteLater requests pending when no outer event loop is running;
    // sending them explicitly makes the deletion happen before the test checks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace transporttest
