/*
 * Declares the registries of fixed-income contracts and their types, and carries the contracts
 * into the month's receivables with a printed charge for each one generated. In the contract
 * registry, a change of index or of the index switch recalculates the value from the station's
 * minimum wage, and the contract number is written inside the saving transaction. The transfer
 * passes the keys collected by Gerar to RelatorioCobrancasReceitas, which reads those receivables
 * back from the database. FormReceitasFixas ties the two together, putting the transfer on buttons
 * and a shortcut of the registry form. The date comes in as a function, so each use asks for the
 * current day.
 */
#include "finance/fixed/cadastro_receitas_fixas.h"

#include "finance/fixed/campos_fixas.h"
#include "finance/fixed/geracao_fixas.h"
#include "platform/report/saida.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QKeySequence>
#include <QPushButton>
#include <QSqlQuery>

namespace Fixas {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::Recusa;

const QString kErroAjusteSalario = QStringLiteral("Ocorreu um erro inesperado, contate o seu programador!");

namespace {

// For columns the user sees but does not type. The editor can still be chosen, as salario_minimo
// does to be displayed as an amount.
CampoDeclarado somenteLeituraReceita(const char* coluna, const char* rotulo, Editor editor = Editor::Rotulo)
{
    CampoDeclarado c = CampoFixa(coluna, rotulo, editor);
    c.somenteLeitura = true;
    return c;
}

// The key column is fixed as codigo, so a query passed here must select codigo as well as the
// column named in exibe.
CampoDeclarado listaReceita(const char* coluna, const char* rotulo, const char* consulta, const char* exibe)
{
    CampoDeclarado c = CampoFixa(coluna, rotulo, Editor::ListaConsulta);
    c.consulta = QString::fromLatin1(consulta);
    c.consultaChave = QStringLiteral("codigo");
    c.consultaExibe = QString::fromLatin1(exibe);
    return c;
}

// Only the letter S, after trimming, turns the index on; a blank or N means the value is typed by
// hand.
bool usaIndice(const ControladorRegistro& c) { return c.Texto(QStringLiteral("uti_indice")).trimmed() == QLatin1String("S"); }

// The code typed in a customer, seller or department field: its name, or both cleared with the message.
void verificaCodigoReceita(ControladorRegistro& c, const QString& coluna)
{
    // Each row ties a code column to the name it fills and the query that finds it. A column that
    // is not in the table matches nothing and the call does nothing, so the caller can pass
    // whatever column changed. A new lookup needs just one more row, with its query using the
    // :nCod parameter like the others.
    static const std::vector<std::tuple<const char*, const char*, const char*>> codigos{
        {"codigo_cliente", "nome_cliente", "select nome from clientes where codigo = :nCod"},
        {"codigo_vendedor", "nome_vendedor", "select nome from vendedores where codigo = :nCod"},
        {"codigo_departamento", "nome_departamento", "select nome from departamentos where codigo = :nCod"}};
    for (const auto& [codigo, nome, sql] : codigos)
        if (coluna == QLatin1String(codigo))
            registries::VerificaCodigo(c, registries::Verificacao(QString::fromLatin1(codigo), QString::fromLatin1(nome),
                                                                  QString::fromLatin1(sql)));
}

}  // namespace

// The wage is cast to text in the query so that it reaches Decimal without passing through a
// double, which could not hold every cent exactly. A null result gives a default Decimal instead
// of an error.
Decimal SalarioMinimoEstacao(QSqlDatabase db, int estacao)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT CAST(salario_minimo AS TEXT) FROM parametros_caixa WHERE estacao = :pEst"),
                                         {{QStringLiteral(":pEst"), estacao}}, db);
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

// Takes hoje as a function and copies it into the callbacks that need a date, which call it when
// they run. A form left open past midnight therefore dates a new contract with the new day. The
// station is copied by value and selects the minimum wage.
registries::RegistroDeclaracao CadastroReceitasFixas(std::function<QDate()> hoje, int estacao)
{
    registries::RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroReceitasFixas"),
                                                              QStringLiteral("Cadastro De Receitas Fixas"),
                                                              QStringLiteral("receitasfixas"), QStringLiteral("id"));
    // every column but the key
    for (const char* c : {"n_contrato", "data_contrato", "codigo_cliente", "nome_cliente", "codigo_vendedor", "nome_vendedor",
                          "codigo_departamento", "nome_departamento", "tipo_receitafixa", "descricao", "valor", "dia_vencimento",
                          "codigo_tipo_cobranca", "data_inicio_pagamento", "uti_indice", "indice", "salario_minimo", "ativo",
                          "codigo_sistema", "obs"})
        d.colunasPesquisa << QString::fromLatin1(c);
    d.alteracaoAoDigitar = true;
    d.colunasGrade = {{QStringLiteral("n_contrato"), QStringLiteral("Nº Contrato")},
                      {QStringLiteral("data_contrato"), QStringLiteral("DTA Contrato")},
                      {QStringLiteral("codigo_cliente"), QStringLiteral("Codigo")},
                      {QStringLiteral("nome_cliente"), QStringLiteral("Cliente")},
                      {QStringLiteral("valor"), QStringLiteral("Valor")},
                      {QStringLiteral("dia_vencimento"), QStringLiteral("Dia VENC.")},
                      {QStringLiteral("tipo_receitafixa"), QStringLiteral("Reita Fixa")},
                      {QStringLiteral("descricao"), QStringLiteral("Descricao")},
                      {QStringLiteral("codigo_vendedor"), QStringLiteral("Codigo")},
                      {QStringLiteral("nome_vendedor"), QStringLiteral("Vendedor")},
                      {QStringLiteral("ativo"), QStringLiteral("ATIVO?")},
                      {QStringLiteral("obs"), QStringLiteral("OBS.:")}};
    CampoDeclarado dia = CampoFixa("dia_vencimento", "Dia do Vencimento", Editor::Inteiro);
    dia.limite = 2;
    // The read-only fields are filled by code: the names by the lookups, salario_minimo by the
    // index calculation, data_contrato on insertion and n_contrato during the save.
    d.campos = {somenteLeituraReceita("n_contrato", "Nº Contrato"),
                somenteLeituraReceita("data_contrato", "Data Contrato"),
                CodigoFixa("codigo_cliente", "Código Cliente", "nome_cliente", "clientes", "Pesquisa De Clientes"),
                somenteLeituraReceita("nome_cliente", "Cliente"),
                CodigoFixa("codigo_vendedor", "Código Vendedor", "nome_vendedor", "vendedores", "Pesquisa De Vendedores"),
                somenteLeituraReceita("nome_vendedor", "Vendedor"),
                CodigoFixa("codigo_departamento", "Código Departamento", "nome_departamento", "departamentos",
                              "Pesquisa De Departamentos"),
                somenteLeituraReceita("nome_departamento", "Departamento"),
                listaReceita("tipo_receitafixa", "Tipo Receita Fixa", "SELECT codigo, nome FROM tiporeceitafixa ORDER BY nome", "nome"),
                CampoFixa("descricao", "Descrição"),
                listaReceita("codigo_tipo_cobranca", "Tipo Cobrança",
                             "SELECT codigo, descricao FROM tab_tipos_cobrancas_periodo ORDER BY codigo", "descricao"),
                SimNaoFixa("uti_indice", "Utilizar Indice?"),
                CampoFixa("indice", "Indice", Editor::Decimal),
                CampoFixa("valor", "Valor", Editor::Valor),
                somenteLeituraReceita("salario_minimo", "Salário Mínimo", Editor::Valor),
                dia,
                CampoFixa("data_inicio_pagamento", "Data Início Pagamento", Editor::Data),
                SimNaoFixa("ativo", "Ativo?"),
                CampoFixa("codigo_sistema", "Cód Sistema", Editor::Inteiro),
                CampoFixa("obs", "OBS.:", Editor::Memo)};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("codigo_cliente");
    d.pesquisaAoSair = true;
    // Generated receivables point back to their contract through id_receitafixa, so a contract
    // that has some is refused deletion with a message naming them.
    d.dependentes = {{QStringLiteral("receber"), QStringLiteral("id_receitafixa"), QStringLiteral("contas a receber")}};
    // A new contract starts inactive, unlike a new fixed expense, and has to be switched on by the
    // user. With uti_indice at N, the value is open for typing from the start and the index is
    // closed.
    d.aoIncluir = [hoje](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("data_contrato"), hoje());
        c.SetValor(QStringLiteral("ativo"), QStringLiteral("N"));
        c.SetValor(QStringLiteral("uti_indice"), QStringLiteral("N"));
        c.SetValor(QStringLiteral("codigo_tipo_cobranca"), 1);
    };
    // Exactly one of valor and indice is open at a time, decided by uti_indice. If both were open,
    // a typed value would be lost at the next change of the index.
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("valor")) return !usaIndice(c);
        if (coluna == QLatin1String("indice")) return usaIndice(c);
        return true;
    };
    d.aoMudarValor = [estacao](ControladorRegistro& c, const QString& coluna) {
        // Column changes seen while a record is merely being browsed must not rewrite it or run
        // lookups.
        if (!c.Editando()) return;
        verificaCodigoReceita(c, coluna);
        // Runs when either column changes, so switching the index on calculates at once from an
        // index already present. Switching it off calculates nothing: the last value stays and
        // becomes editable.
        if ((coluna == QLatin1String("indice") || coluna == QLatin1String("uti_indice")) && usaIndice(c)) {
            const Decimal salario = SalarioMinimoEstacao(c.Banco(), estacao);
            // The index may be typed with a decimal comma, which is turned into a point before
            // parsing. The replacement works on the returned text and leaves the field as typed.
            const Decimal indice = Decimal::fromString(c.Texto(QStringLiteral("indice")).replace(u',', u'.'));
            // With a wage of 1500.00 and an index of "0,5", the value becomes 750.00. The product
            // is rounded to cents only here, after the multiplication, so the index keeps all its
            // decimals.
            c.SetValor(QStringLiteral("valor"), (salario * indice).roundTo(2).toString(2));
            // The wage used is kept in the contract next to the value calculated from it.
            c.SetValor(QStringLiteral("salario_minimo"), salario.toString(2));
        } else if ((coluna == QLatin1String("tipo_receitafixa") || coluna == QLatin1String("codigo_tipo_cobranca")) &&
                   !c.Texto(QStringLiteral("tipo_receitafixa")).trimmed().isEmpty()) {
            // A change of type or of charging period fetches the type's text again and writes it
            // over descricao, including a text edited by hand. Without a chosen type this branch
            // is not entered, so the default period set on insertion brings no lookup.
            QSqlQuery q(c.Banco());
            funcoes::Executa(q, QStringLiteral("SELECT nome, descricao FROM tiporeceitafixa WHERE codigo = :nCOD"),
                             {{QStringLiteral(":nCOD"), c.Valor(QStringLiteral("tipo_receitafixa"))}});
            // The type's own descricao wins and its nome stands in when that is blank: a type
            // named "Aluguel" with no description gives "Aluguel". If the type is not found, the
            // contract's text is left as it was.
            if (q.next())
                c.SetValor(QStringLiteral("descricao"),
                           q.value(1).toString().trimmed().isEmpty() ? q.value(0).toString() : q.value(1).toString());
        }
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        // These checks apply to insertion only; saving changes to an existing contract passes
        // through without them.
        if (c.EstadoAtual() != registries::Estado::Incluindo) return std::nullopt;
        const QString dia = c.Texto(QStringLiteral("dia_vencimento")).trimmed();
        if (dia.isEmpty()) return Recusa{QStringLiteral("Informe o Dia de Vencimento"), QStringLiteral("dia_vencimento")};
        // Day 28 is the last one that exists in every month, February included: 28 is accepted and
        // 29 is refused.
        if (dia.toInt() > 28)
            return Recusa{QStringLiteral("Receitas Fixas com vencimento superior ao Dia 28 não são permitidas"),
                          QStringLiteral("dia_vencimento")};
        return std::nullopt;
    };
    // A new contract's number needs its key: written in the save's own transaction.
    d.naTransacao = [hoje](ControladorRegistro& c, QSqlDatabase db, const QVariant& chave) {
        // A contract being altered keeps the number it was given when it was inserted.
        if (c.EstadoAtual() != registries::Estado::Incluindo) return;
        // The number is made from the customer's code, the current day and the new key. The update
        // goes through the db of the save, so the contract and its number are committed or rolled
        // back together; on another connection the new row would not be visible yet.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receitasfixas SET n_contrato = :pN WHERE id = :pId"),
                            {{QStringLiteral(":pN"), NumeroContrato(c.Texto(QStringLiteral("codigo_cliente")), hoje(), chave.toLongLong())},
                             {QStringLiteral(":pId"), chave}},
                            db);
    };
    return d;
}

// A plain registry with no callbacks. The descricao and nome kept here are what the contract form
// copies into a contract's description when this type is chosen.
registries::RegistroDeclaracao CadastroTipoReceitaFixa()
{
    registries::RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroTipoReceitaFixa"),
                                                              QStringLiteral("Cadastro Tipos De Receitas Fixas"),
                                                              QStringLiteral("tiporeceitafixa"), QStringLiteral("codigo"));
    d.campos = {registries::CampoCodigo(), CampoFixa("nome", "Nome"),
                CampoFixa("descricao", "Descrição", Editor::Memo)};
    d.pesquisaAoSair = true;
    // The schema would delete a type's contracts along with it.
    d.dependentes = {{QStringLiteral("receitasfixas"), QStringLiteral("tipo_receitafixa"), QStringLiteral("receitas fixas")}};
    return d;
}

// Passes the station's current minimum wage to the adjustment of the contracts. Both the reading
// and the adjustment are inside the try, so a failure of either ends in the same fixed message and
// does not reach the caller, which can go on opening the screen. Success shows nothing here.
void AjustarAoAbrir(QSqlDatabase db, int estacao, platform::Interlocutor& quem)
{
    try {
        AjustarSalarioMinimo(db, SalarioMinimoEstacao(db, estacao));
    } catch (const std::exception&) {
        quem.erro(kErroAjusteSalario);
    }
}

// Returns the keys of the receivables generated. An empty list stands for three cases: the user
// declined, the run failed, or there was nothing to generate.
std::vector<qint64> TransferirReceitasFixas(QSqlDatabase db, const QDate& hoje, platform::Interlocutor& quem)
{
    if (!quem.pergunta(kPerguntaTransferirReceitas)) return {};
    std::vector<qint64> chaves;
    try {
        // Gerar collects the new keys through the pointer; they drive both the count shown and the
        // charges printed.
        Gerar(db, ReceitasFixas(), hoje, &chaves);
    } catch (const std::exception& e) {
        // a run that may stand is never told failed: run again, it finds nothing and its charges are never printed
        quem.erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreru um erro inesperado!!\r") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("as receitas fixas eram transferidas"), QStringLiteral("as contas a receber do mês foram geradas"),
             QStringLiteral("as contas a receber das receitas fixas"), QStringLiteral("transferir de novo"),
             QStringLiteral("As cobranças não foram impressas.")}));
        // Returns a fresh empty list rather than chaves, which may already hold keys from before
        // the failure.
        return {};
    }
    // Nothing was generated, so the user is told and no report is built for an empty list of keys.
    if (chaves.empty()) {
        quem.aviso(kNenhumaReceita);
        return chaves;
    }
    // The count comes first and the printing after it, so the user knows the receivables exist
    // whatever happens with the paper.
    quem.aviso(QStringLiteral("Receitas Fixas Lançadas com Sucesso!!!\r\nQTD Lançados.: ") + QString::number(chaves.size()));
    auto r = RelatorioCobrancasReceitas(db, chaves);
    report::ConfiguracaoSaida cfg;
    // The charges go out without the setup step, since the user has already confirmed the
    // transfer.
    cfg.mostraSetup = false;
    report::executar(*r, cfg);
    return chaves;
}

namespace {

// The part after the semicolon is for negative amounts, which are shown in parentheses.
const QString kMoedaCobranca = QStringLiteral("R$ #,##0.00;(R$ #,##0.00)");

}  // namespace

// Builds one charge for each listed receivable found in the view, in key order, and returns the
// report without running it; the caller owns it and chooses the output. The layout names its data
// by the column names and aliases of the query, so renaming one there means renaming it in the
// expressions below.
std::unique_ptr<report::Relatorio> RelatorioCobrancasReceitas(QSqlDatabase db, const std::vector<qint64>& lancamentos)
{
    using namespace report;
    using report::mm;
    QSqlQuery q(db);
    PrepararConsultaExata(q);
    // The keys travel as one array parameter, so the statement is the same for one receivable or
    // hundreds. COALESCE guards the joined address, because a single null would make the whole
    // expression null: "Rua A" with no number gives "Rua A, " instead of nothing.
    funcoes::Executa(q,
                     QStringLiteral("SELECT v.lancamento, v.emissao, v.vencimento, v.codigo, v.nome, COALESCE(v.endereco, '') || ', ' || "
                                    "COALESCE(v.numero, '') AS endereco, v.nome_cidade, v.nome_estado, v.bairro, v.cnpj, v.ie, "
                                    "v.descricao, v.valor FROM vw_receitasfixas v WHERE v.lancamento = ANY(CAST(:pChaves AS INTEGER[])) "
                                    "ORDER BY v.lancamento"),
                     {{QStringLiteral(":pChaves"), funcoes::ListaInteiros(lancamentos)}});
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Cobrança de Receitas Fixas");
    r->papel = Papel::a4();
    r->setDados(VisaoDados::daConsulta(q));
    // The station's emitter (another station's when it has none).
    QSqlQuery e(db);
    // In descending order true comes before false, so the station's own row is first and the
    // others follow by number. With rows for stations 1 and 2 only, station 3 uses the row of
    // station 1.
    funcoes::Executa(e, QStringLiteral("SELECT emitente_nomefantasia, emitente_logradouro, emitente_numero, emitente_cidade, emitente_uf, "
                                       "emitente_cep, emitente_telefone, emitente_cnpj, emitente_ie FROM parametros_nota ORDER BY "
                                       "(estacao = :pEst) DESC, estacao LIMIT 1"),
                     {{QStringLiteral(":pEst"), funcoes::NumeroEstacao()}});
    // Positions the query on its single row; the values read below depend on this call having been
    // made.
    const bool temEmitente = e.next();
    // The index is the position in the SELECT above, from 0 for the trade name to 8 for the state
    // registration, so a column added in the middle shifts the ones after it. With no row at all
    // each value is empty and only the fixed labels and separators are printed.
    const auto emitente = [&](int i) { return temEmitente ? e.value(i).toString().trimmed() : QString(); };
    r->declararParametro(QStringLiteral("pEmpresa"), emitente(0));
    r->declararParametro(QStringLiteral("pEnderecoEmpresa"), emitente(1) + QStringLiteral(", ") + emitente(2) + QStringLiteral(" - ") + emitente(3) +
                                                                 QLatin1Char('/') + emitente(4) + QStringLiteral("  CEP: ") + emitente(5));
    r->declararParametro(QStringLiteral("pDocumentosEmpresa"), QStringLiteral("Fone: ") + emitente(6) + QStringLiteral("   CNPJ: ") + emitente(7) +
                                                                   QStringLiteral("   I.E.: ") + emitente(8));
    const Fonte normal = Fonte::arial(9), negrito = Fonte::arial(9, true), titulo = Fonte::arial(12, true);
    // The company's details repeat at the top of each page. Their three lines start at 0, 6 and 11
    // mm and end at 16, inside the 18 mm band. The names after "Param." must match those declared
    // above.
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("empresa"), mm(18));
    cab.campo(QStringLiteral("empresa"), QRectF(0, 0, mm(200), mm(6)), QStringLiteral("Param.pEmpresa"), titulo, Alinhamento::Centro);
    cab.campo(QStringLiteral("endereco_empresa"), QRectF(0, mm(6), mm(200), mm(5)), QStringLiteral("Param.pEnderecoEmpresa"), normal,
              Alinhamento::Centro);
    cab.campo(QStringLiteral("documentos_empresa"), QRectF(0, mm(11), mm(200), mm(5)), QStringLiteral("Param.pDocumentosEmpresa"), normal,
              Alinhamento::Centro);
    // The band is 68 mm high and its frame 66, which leaves a 2 mm gap between one charge and the
    // next.
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("cobranca"), mm(68));
    det.retangulo(QStringLiteral("moldura"), QRectF(0, 0, mm(200), mm(66)));
    // Places one field of the charge with its measures in millimetres, converting them here so the
    // calls below read like a layout sheet. The height is fixed at 5 mm, so lines placed less than
    // 5 mm apart would overlap. The expression is evaluated for the current row, with text in
    // single quotes and bare words as columns.
    const auto linha = [&](const char* nome, double x, double y, double w, const QString& expr, const Fonte& f,
                           Alinhamento a = Alinhamento::Esquerda, const QString& mascara = {}) {
        det.campo(QString::fromLatin1(nome), QRectF(mm(x), mm(y), mm(w), mm(5)), expr, f, a, mascara);
    };
    linha("emissao", 2, 2, 90, QStringLiteral("'Emissão: ' + emissao"), negrito);
    linha("numero", 110, 2, 88, QStringLiteral("'Número: ' + lancamento"), negrito, Alinhamento::Direita);
    det.texto(QStringLiteral("dados_cliente"), QRectF(mm(2), mm(9), mm(196), mm(5)), QStringLiteral("DADOS DO CLIENTE"), negrito);
    linha("cliente", 2, 14, 150, QStringLiteral("'Cliente: ' + nome"), normal);
    // Shares the line with the customer's name: the name takes 150 mm from position 2 and the code
    // starts where it ends, at 152. Widening one means moving the other.
    linha("codigo", 152, 14, 46, QStringLiteral("'Código: ' + codigo"), normal, Alinhamento::Direita);
    linha("endereco", 2, 19, 196, QStringLiteral("'Endereço: ' + endereco"), normal);
    linha("cidade", 2, 24, 80, QStringLiteral("'Cidade: ' + nome_cidade"), normal);
    linha("estado", 82, 24, 30, QStringLiteral("'UF: ' + nome_estado"), normal);
    linha("bairro", 112, 24, 86, QStringLiteral("'Bairro: ' + bairro"), normal);
    linha("cnpj", 2, 29, 98, QStringLiteral("'CNPJ: ' + cnpj"), normal);
    linha("ie", 100, 29, 98, QStringLiteral("'I.E.: ' + ie"), normal);
    det.texto(QStringLiteral("servicos"), QRectF(mm(2), mm(36), mm(196), mm(5)), QStringLiteral("DESCRIÇÃO DOS SERVIÇOS"), negrito);
    linha("descricao", 2, 41, 150, QStringLiteral("descricao"), normal);
    linha("valor", 152, 41, 46, QStringLiteral("valor"), normal, Alinhamento::Direita, kMoedaCobranca);
    det.texto(QStringLiteral("legenda_total"), QRectF(mm(100), mm(48), mm(52), mm(5)), QStringLiteral("TOTAL GERAL:"), negrito, Alinhamento::Direita);
    // A charge covers a single receivable, so its service line, its total and its due amount print
    // the same valor and nothing is summed.
    linha("total", 152, 48, 46, QStringLiteral("valor"), negrito, Alinhamento::Direita, kMoedaCobranca);
    det.texto(QStringLiteral("legenda_vencimentos"), QRectF(mm(2), mm(55), mm(60), mm(5)), QStringLiteral("VENCIMENTOS"), negrito);
    // The due date is a bare column, without a label joined to it, so that the date mask has a
    // date to work on; its caption is the separate text above.
    linha("vencimento", 62, 55, 60, QStringLiteral("vencimento"), normal, Alinhamento::Esquerda, QStringLiteral("dd/mm/yyyy"));
    linha("valor_vencimento", 152, 55, 46, QStringLiteral("valor"), normal, Alinhamento::Direita, kMoedaCobranca);
    // Prints the page number and the total, as in 1/3, so the total page count has to be known
    // when the footer is drawn.
    Banda& pag = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("pagina"), mm(7));
    pag.campo(QStringLiteral("pagina"), QRectF(0, mm(1), mm(200), mm(6)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"), negrito,
              Alinhamento::Centro);
    return r;
}

// Returns a new form without a parent, so the caller has to show it and take care of its lifetime.
// The registry gets one connection now, while each transfer asks conexao for one when it starts.
registries::FormRegistro* FormReceitasFixas(std::function<QSqlDatabase()> conexao, std::function<QDate()> hoje,
                                            int estacao)
{
    auto* f = new registries::FormRegistro(
        std::make_shared<ControladorRegistro>(CadastroReceitasFixas(hoje, estacao), conexao()));
    // The functions are captured by copy because the buttons and the shortcut go on using them
    // after this function has returned. Connection and date are obtained at the moment of the
    // click, not when the form is built.
    const auto transferir = [conexao, hoje] { TransferirReceitasFixas(conexao(), hoje(), platform::caixas()); };
    // One button per page over the same action; F9 belongs to the form, so it works from either page.
    for (QPushButton* b : {f->AdicionarAcaoPesquisa(QStringLiteral("[F9] - &Transferir/ContasReceber"), transferir),
                           f->AdicionarAcao(QStringLiteral("[F9] - &Transferir/ContasReceber"), transferir)})
        b->setObjectName(QStringLiteral("Transferir"));
    f->AdicionarAtalho(QKeySequence(Qt::Key_F9), transferir);
    return f;
}

}  // namespace Fixas
