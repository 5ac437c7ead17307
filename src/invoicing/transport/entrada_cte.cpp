/*
 * Edits a CT-e straight in the database: setters update the row whose number the entry state
 * holds, and getters read it back, so no second copy of the fields is kept in memory. A row must
 * first come from Novo or Abrir, and Definir and Gravar throw unless it is being edited. Single
 * fields pass through a fixed set of columns, while parties, the globalized mark and the lists
 * have methods of their own that keep related columns in step. Validar reads the stored row, so
 * what it checks is what was written. SalvarEGerar hands those checks and the caller's generation
 * to the entry state.
 */
#include "invoicing/transport/entrada_cte.h"

#include "invoicing/transport/identificadores_transporte.h"
#include "invoicing/transport/preenchimento_cte.h"

#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QLocale>
#include <QSet>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace transportdesk {

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

// The columns the entry writes (a column name never comes from elsewhere).
const QSet<QString>& colunasEntrada()
{
    // Names are in lower case because Definir and Gravar lower the caller's name before looking it
    // up. The party columns and indglobalizado are left out on purpose of those two: they change
    // through DefinirParte and DefinirGlobalizado, which write more than one column at a time.
    static const QSet<QString> c = {
        QStringLiteral("emissao"), QStringLiteral("cfop"), QStringLiteral("natureza_operacao"), QStringLiteral("tipo_cte"),
        QStringLiteral("tipo_servico"), QStringLiteral("tomador_servico"), QStringLiteral("forma_pagamento"),
        QStringLiteral("estado_ini"), QStringLiteral("codigo_cidade_ini"), QStringLiteral("nome_cidade_ini"),
        QStringLiteral("estado_fim"), QStringLiteral("codigo_cidade_fim"), QStringLiteral("nome_cidade_fim"),
        QStringLiteral("responsavel_seguro"), QStringLiteral("numero_averbacao_seguro"), QStringLiteral("declaracao"),
        QStringLiteral("rntrc"), QStringLiteral("data_previsao"), QStringLiteral("produto_predominante"),
        QStringLiteral("outras_caracteristicas"), QStringLiteral("total_carga"), QStringLiteral("total_servico"),
        QStringLiteral("valor_receber"), QStringLiteral("cst_icms"), QStringLiteral("bc_icms"), QStringLiteral("valor_bc_icms"),
        QStringLiteral("aliquota_icms"), QStringLiteral("valor_icms"), QStringLiteral("predbc_icms"), QStringLiteral("bc_icms_st"),
        QStringLiteral("valor_bc_icms_st"), QStringLiteral("aliquota_icms_st"), QStringLiteral("valor_icms_st"), QStringLiteral("obscont"),
        QStringLiteral("obsfisco"), QStringLiteral("obs"), QStringLiteral("chave_cte_referenciada"), QStringLiteral("indalteratoma")};
    return c;
}

// Where a party is stored and how its customer is looked up. The texts are string literals, so the
// pointers stay valid for the whole run; naoEncontrado holds accented UTF-8 and is converted with
// fromUtf8.
struct ColunasParte {
    const char* codigo;
    const char* nome;
    bool soAtivos;
    const char* naoEncontrado;
};

// Only the sender is limited to active customers; the other parties accept an inactive one. The
// default branch serves Seguradora, so a party added to the enum without a case here would be
// written into the insurer's columns.
ColunasParte colunasParte(ParteCTe p)
{
    switch (p) {
    case ParteCTe::Remetente: return {"codigo_remetente", "nome_remetente", true, "Codigo  não encontrada"};
    case ParteCTe::Destinatario: return {"codigo_destinatario", "nome_destinatario", false, "Codigo  não encontrada"};
    case ParteCTe::Expedidor: return {"codigo_expedidor", "nome_expedidor", false, "Codigo  não encontrada"};
    case ParteCTe::Recebedor: return {"codigo_recebedor", "nome_recebedor", false, "Codigo  não encontrada"};
    case ParteCTe::Outros: return {"codigo_outros", "nome_outros", false, "Codigo  não encontrada"};
    default: return {"codigo_seguradora", "nome_seguradora", false, "Código não encontrado!"};
    }
}

// The child tables that Excluir and Contar accept; both put the table's name into the SQL text,
// where a bound value cannot stand, so they look it up here first.
const QSet<QString>& listas()
{
    static const QSet<QString> l = {QStringLiteral("cte_notas_referenciadas"), QStringLiteral("cte_unidades"),
                                    QStringLiteral("cte_componentes")};
    return l;
}

}  // namespace

// The position of an item is the value stored in the row: "Redespacho" is third in its list and is
// kept as 2. New items belong at the end, since one put in the middle would change the meaning of
// rows already stored. Validar also relies on positions 1 and 3 of tipo_cte.
const std::vector<ListaEntrada>& ListasCTe()
{
    static const std::vector<ListaEntrada> l = {
        {"tipo_cte", "Tipo do CTe", {"Normal", "Complemento", "Anulacao", "Substituto"}},
        {"tipo_servico", "Tipo de Serviço", {"Normal", "Subcontratacao ", "Redespacho", "Intermediario"}},
        {"tomador_servico", "Tomador do Serviço", {"Remetente", "Expedidor", "Recebedor", "Destinatario", "Outros"}},
        {"forma_pagamento", "Forma de Pagamento", {"Pago", "À Pagar"}},
        {"responsavel_seguro", "Responsável Pelo Seguro", {"Remetente", "Expedidor", "Recebedor", "Destinatario", "Outros"}},
    };
    return l;
}

// Each text must begin with its three-digit code, as DefinirSituacaoTributaria compares and stores
// just those characters; the rest can be reworded freely.
const std::vector<const char*>& SituacoesTributariasCTe()
{
    static const std::vector<const char*> s = {
        "000 - TRIBUTADO INTEGRALMENTE",
        "010 - TRIBUTADO E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA",
        "020 - COM REDUÇÃO DE BASE DE CÁLCULO",
        "030 - ISENTA OU NÃO TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA",
        "040 - ISENTA",
        "041 - NÃO TRIBUTADA",
        "050 - SUSPENSÃO",
        "051 - DIFERIMENTO",
        "060 - ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA",
        "070 - COM REDUÇÃO DE BASE DE CÁLCULO E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA",
        "080 - TRIBUTAÇÃO ATRIBUÍDA AO TOMADOR OU 3. POR ST",
        "081 - TRIBUTAÇÃO DEVIDO A OUTRA UF",
        "090 - OUTROS",
    };
    return s;
}

const std::vector<const char*>& TiposMedidaCTe()
{
    static const std::vector<const char*> t = {"CAIXAS",       "PESO BRUTO",   "PESO DECLARADO",       "PESO CUBADO",
                                               "PESO AFORADO", "PESO AFERIDO", "PESO BASE DE CÁLCULO", "LITRAGEM"};
    return t;
}

// The order here is both the order in which failures are reported and the index into the results
// computed in Validar. An entry added, removed or moved needs the same change in that array, or a
// failure would be shown with another check's message.
const std::vector<ValidacaoEntrada>& ValidacoesCTe()
{
    // un_carga and chave_nfe do not stand for columns read from `cte`: their checks count the rows
    // of cte_unidades and cte_notas_referenciadas.
    static const std::vector<ValidacaoEntrada> v = {
        {"chave_cte_referenciada", "Geral", QStringLiteral("Favor informar a Chave do CTe Complementado ou Substituído")},
        {"rntrc", "Geral", QStringLiteral("Favor informar o Campo RNTRC")},
        {"produto_predominante", "Geral", QStringLiteral("Favor informar o Campo Produto Predominante")},
        {"data_previsao", "Geral", QStringLiteral("Favor informar o Campo Previsão de Entrega")},
        {"un_carga", "Geral", QStringLiteral("Favor informar As informações da Carga")},
        {"chave_nfe", "Geral", QStringLiteral("Favor informar ao menos Uma Chave de NFe")},
        {"codigo_remetente", "Envolvidos", QStringLiteral("Favor informar o Remetente")},
        {"codigo_destinatario", "Envolvidos", QStringLiteral("Favor informar o Destinatário")},
    };
    return v;
}

// The entry state receives the same three table names that the list methods use, so the two sides
// agree on what belongs to a CT-e.
EntradaCTe::EntradaCTe(QSqlDatabase db) : m_db(db), m_estado(db, DescritorCTe(), QStringList(listas().begin(), listas().end())) {}

// The insert is passed as a call for the entry state to run, and gives back the number the
// database assigned. The zeros are list positions, so a new CT-e starts with the first item of
// each list, "Normal" for its type and "Remetente" for the service taker, and it starts as not
// globalized.
int EntradaCTe::Novo(const QDate& hoje)
{
    return m_estado.Novo(hoje, [&] {
    return ValorSQL(QStringLiteral("INSERT INTO cte (emissao, status, tipo_cte, tipo_servico, tomador_servico, forma_pagamento, "
                                       "responsavel_seguro, indglobalizado) VALUES (:pHoje, :pStatus, 0, 0, 0, 0, 0, 'N') "
                                       "RETURNING numero"),
                        {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pStatus"), kStatusEmDigitacao}}, m_db)
                   .toInt();
    });
}

bool EntradaCTe::Abrir(int numero) { return m_estado.Abrir(numero); }

QString EntradaCTe::Alterar(const std::function<ResultadoTransporte(int)>& reabrir) { return m_estado.Alterar(reabrir); }

// Validar is wrapped in a call and not run here, so the checks look at the row at the moment the
// entry state asks for them.
ResultadoTransporte EntradaCTe::SalvarEGerar(const std::function<ResultadoTransporte(int)>& gerar)
{
    return m_estado.SalvarEGerar([this] { return Validar(); }, gerar);
}

void EntradaCTe::Fechar() { m_estado.Fechar(); }

// Both refusals are exceptions and not messages, as they mean a wrong call by the program and not
// a wrong value typed by the clerk. Unlike Gravar, it does not compare the value with the column's
// limit.
void EntradaCTe::Definir(const QString& coluna, const QVariant& valor)
{
    // Lowered before the lookup, so "CFOP" and "cfop" reach the same column.
    const QString c = coluna.toLower();
    // The name becomes part of the statement's text, and this lookup is what restricts it to known
    // columns; the value itself is bound.
    if (!colunasEntrada().contains(c)) throw std::invalid_argument("coluna fora da entrada do CT-e");
    if (!Editando()) throw std::logic_error("CT-e fora de edição");
    ExecuteSQL(QStringLiteral("UPDATE cte SET %1 = :pValor WHERE numero = :pNum").arg(c),
               {{QStringLiteral(":pValor"), valor}, {QStringLiteral(":pNum"), Numero()}}, m_db);
}

// An empty table name means `cte` itself, which is how Gravar asks for the limits of its fields.
funcoes::LimiteColuna EntradaCTe::Limite(const QString& tabela, const QString& coluna) const
{
    return funcoes::LimiteDe(m_db, tabela.isEmpty() ? QStringLiteral("cte") : tabela, coluna);
}

// Works in two stages: the loop checks every field and collects its assignment, and only then does
// a single UPDATE run. A refusal at the third field therefore leaves the first two unwritten as
// well. The caller gets a message for a value that does not fit, and an exception for an unknown
// column or a CT-e not being edited.
QString EntradaCTe::Gravar(const std::vector<std::pair<QString, QVariant>>& campos)
{
    // With no fields the statement would have an empty SET, which is not valid SQL. This comes
    // before the editing check, so an empty call succeeds in any state.
    if (campos.empty()) return QString();
    if (!Editando()) throw std::logic_error("CT-e fora de edição");
    QStringList sets;
    funcoes::Parametros p;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QString c = campos[i].first.toLower();
        if (!colunasEntrada().contains(c)) throw std::invalid_argument("coluna fora da entrada do CT-e");
        // a value its column would refuse is named here, nothing written
        static const QHash<QString, QString> kRotulos = {
            {QStringLiteral("obs"), QStringLiteral("Observações Gerais")},
            {QStringLiteral("obscont"), QStringLiteral("Observações De Interesse do Contribuinte")},
            {QStringLiteral("obsfisco"), QStringLiteral("Observações de interesse do Fisco")},
            {QStringLiteral("natureza_operacao"), QStringLiteral("Natureza da Operação")},
            {QStringLiteral("rntrc"), QStringLiteral("RNTRC / ANTT")},
            {QStringLiteral("produto_predominante"), QStringLiteral("Produto Predominante da carga")},
        };
        // A column without a label of its own is shown by its name with spaces for underscores:
        // "nome_cidade_ini" reads "nome cidade ini".
        QString rotulo = kRotulos.value(c, c);
        rotulo.replace(u'_', u' ');
        if (const QString fora = funcoes::ConferirLimite(Limite(QString(), c), campos[i].second, rotulo); !fora.isEmpty()) return fora;
        // Placeholders are numbered by position, so two fields give "cfop = :pV0,
        // natureza_operacao = :pV1", with the values added to the parameters under the same names.
        const QString nome = QStringLiteral(":pV%1").arg(i);
        sets << QStringLiteral("%1 = %2").arg(c, nome);
        p.emplace_back(nome, campos[i].second);
    }
    p.emplace_back(QStringLiteral(":pNum"), Numero());
    ExecuteSQL(QStringLiteral("UPDATE cte SET %1 WHERE numero = :pNum").arg(sets.join(QStringLiteral(", "))), p, m_db);
    return QString();
}

// Finds the list by its column, whatever the case, and stores the index through Definir, which
// adds the editing check. A column that has no list throws, even when Definir would accept it.
void EntradaCTe::DefinirLista(const QString& coluna, int indice)
{
    for (const ListaEntrada& l : ListasCTe())
        if (coluna.compare(QLatin1String(l.coluna), Qt::CaseInsensitive) == 0) {
            // Valid indexes run from 0 to the size less one: forma_pagamento has two items, so 0
            // and 1 pass and 2 throws.
            if (indice < 0 || indice >= int(l.itens.size())) throw std::out_of_range("item fora da lista");
            Definir(coluna, indice);
            return;
        }
    throw std::invalid_argument("lista fora da entrada do CT-e");
}

// Only the code decides: "020 - COM REDUÇÃO DE BASE DE CÁLCULO" and a bare "020" both store "020".
// It is kept as text, since as a number it would lose its leading zero.
void EntradaCTe::DefinirSituacaoTributaria(const QString& item)
{
    const QString codigo = item.trimmed().left(3);
    for (const char* s : SituacoesTributariasCTe())
        if (QString::fromUtf8(s).left(3) == codigo) {
            Definir(QStringLiteral("cst_icms"), codigo);
            return;
        }
    throw std::invalid_argument("situação tributária fora da lista");
}

// Has three outcomes. Text that is not a whole number clears the code; a number missing from
// `cfop` is stored without touching the nature of the operation; a known one writes both. Only the
// last returns true, so false does not mean that nothing was written.
bool EntradaCTe::DefinirCfop(const QString& cfop)
{
    bool ok = false;
    const int codigo = cfop.trimmed().toInt(&ok);
    if (!ok) {
        // A null that still carries its type, so the column is set to NULL and not to 0.
        Definir(QStringLiteral("cfop"), QVariant(QMetaType(QMetaType::Int)));
        return false;
    }
    const QVariant descricao =
        ValorSQL(QStringLiteral("SELECT descricao FROM cfop WHERE cfop = :pcfop"), {{QStringLiteral(":pcfop"), codigo}}, m_db);
    if (!descricao.isValid()) {
        Definir(QStringLiteral("cfop"), codigo);
        return false;
    }
    // Code and description go in one statement, so the row does not end up with the new code
    // beside the old description. The cut to 60 characters comes before Gravar compares the text
    // with the column's limit.
    Gravar({{QStringLiteral("cfop"), codigo}, {QStringLiteral("natureza_operacao"), descricao.toString().left(60)}});
    return true;
}

// The city is searched within the given state, so a valid code paired with the wrong state counts
// as not found. The enum picks the suffix that completes the three column names: Inicio writes
// estado_ini, codigo_cidade_ini and nome_cidade_ini.
QString EntradaCTe::DefinirLocal(LocalPrestacao local, const QString& uf, const QString& codigoCidade)
{
    const QString sufixo = local == LocalPrestacao::Inicio ? QStringLiteral("ini") : QStringLiteral("fim");
    const QString sigla = uf.trimmed().toUpper();
    const QVariant nome = ValorSQL(QStringLiteral("SELECT nome_cidade FROM cidades WHERE sigla_estado = :nUF AND codigo_cidade = :pCid"),
                                   {{QStringLiteral(":nUF"), sigla}, {QStringLiteral(":pCid"), codigoCidade.trimmed()}}, m_db);
    // A message is returned here, but the row does change: the state typed is kept and the city's
    // code and name are cleared. Otherwise, after a change of state, the city of the former one
    // would remain beside it. With no state given, all three become NULL.
    if (!nome.isValid()) {
        Gravar({{QStringLiteral("estado_") + sufixo, sigla.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(sigla)},
                {QStringLiteral("codigo_cidade_") + sufixo, QVariant(QMetaType(QMetaType::Int))},
                {QStringLiteral("nome_cidade_") + sufixo, QVariant(QMetaType(QMetaType::QString))}});
        const QString onde = local == LocalPrestacao::Inicio ? QStringLiteral("início") : QStringLiteral("término");
        return sigla.isEmpty() ? QStringLiteral("Informe o estado e a cidade de %1 da prestação.").arg(onde)
                               : QStringLiteral("Informe uma cidade de %1 da prestação do estado %2.").arg(onde, sigla);
    }
    // The name comes from the `cidades` table and not from the caller, so it agrees with the code
    // stored beside it.
    Gravar({{QStringLiteral("estado_") + sufixo, sigla},
            {QStringLiteral("codigo_cidade_") + sufixo, codigoCidade.trimmed().toInt()},
            {QStringLiteral("nome_cidade_") + sufixo, nome}});
    return QString();
}

// Blank and null states are filtered out in SQL, so the form is not offered an empty choice.
QStringList EntradaCTe::Estados() const
{
    QStringList r;
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades WHERE COALESCE(sigla_estado, '') <> '' "
                                       "ORDER BY sigla_estado"));
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

// The state is trimmed and put in upper case as in DefinirLocal, so " sp " lists the cities of
// "SP". An unknown state gives an empty list.
std::vector<Municipio> EntradaCTe::Cidades(const QString& uf) const
{
    std::vector<Municipio> r;
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo_cidade, nome_cidade FROM cidades WHERE sigla_estado = :nUF ORDER BY nome_cidade"),
                     {{QStringLiteral(":nUF"), uf.trimmed().toUpper()}});
    while (q.next()) r.push_back({q.value(0).toString().trimmed(), q.value(1).toString()});
    return r;
}

QStringList EntradaCTe::Unidades() const
{
    // the CT-e's own units: a product's unit (PC, CX) is no cargo unit of the layout
    return UnidadesCargaCTe();
}

// The table is matched against the pairs below, and the text sent to the database comes from them
// and not from the argument; any other name gives no rows. Each pair also fixes the order of the
// values in `valores`, which the grid depends on.
std::vector<LinhaListaCTe> EntradaCTe::Linhas(const QString& tabela) const
{
    static const std::vector<std::pair<QString, QString>> colunas = {
        {QStringLiteral("cte_notas_referenciadas"), QStringLiteral("nfe_referenciada")},
        {QStringLiteral("cte_unidades"), QStringLiteral("un, tipo_medida, qtd")},
        {QStringLiteral("cte_componentes"), QStringLiteral("componente, valor")}};
    std::vector<LinhaListaCTe> r;
    for (const auto& [t, c] : colunas) {
        if (t != tabela) continue;
        QSqlQuery q(m_db);
        // codigo is selected first as the row's key, which Excluir needs later. It goes into its
        // own field, so the loop over the shown values starts at column 1.
        funcoes::Executa(q, QStringLiteral("SELECT codigo, %1 FROM %2 WHERE numero = :pNum ORDER BY codigo").arg(c, t),
                         {{QStringLiteral(":pNum"), Numero()}});
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        while (q.next()) {
            LinhaListaCTe l;
            l.codigo = q.value(0).toInt();
            for (int i = 1; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                const QString nome = q.record().fieldName(i).toLower();
                // Numbers are told by column name and written the Brazilian way, quantities with
                // four decimals and values with two: 12.5 becomes "12,5000" or "12,50". A null
                // stays blank, so it is not mistaken for a zero.
                if (nome == QLatin1String("qtd") || nome == QLatin1String("valor"))
                    l.valores << (v.isNull() ? QString() : br.toString(v.toDouble(), 'f', nome == QLatin1String("qtd") ? 4 : 2));
                else
                    l.valores << v.toString().trimmed();
            }
            r.push_back(l);
        }
    }
    return r;
}

// Asks the database on each call and caches nothing, so it sees what the setters have just
// written. It also reads columns that Definir refuses, such as indglobalizado and
// codigo_remetente.
QVariant EntradaCTe::Valor(const QString& coluna) const
{
    return ValorSQL(QStringLiteral("SELECT %1 FROM cte WHERE numero = :pNum").arg(coluna.toLower()),
                    {{QStringLiteral(":pNum"), Numero()}}, m_db);
}

// The code is looked up in `clientes` and stored with the customer's name. The name is a copy, so
// a later change to the customer does not reach this row until the party is set again.
QString EntradaCTe::DefinirParte(ParteCTe parte, const QString& codigo)
{
    const ColunasParte c = colunasParte(parte);
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    // Text that is not a number skips the query and falls into the same path as a customer not
    // found.
    const QVariant nome = ok ? ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :pCod%1")
                                            .arg(c.soAtivos ? QStringLiteral(" AND ativo = TRUE") : QString()),
                                        {{QStringLiteral(":pCod"), cod}}, m_db)
                             : QVariant();
    // A wrong code and an empty one return the same message but differ in effect: the wrong one
    // leaves the party already stored, the empty one clears its code and name.
    if (!nome.isValid()) {
        // an emptied code leaves no name of the party it held behind
        if (codigo.trimmed().isEmpty())
            ExecuteSQL(QStringLiteral("UPDATE cte SET %1 = NULL, %2 = NULL WHERE numero = :pNum").arg(QLatin1String(c.codigo), QLatin1String(c.nome)),
                       {{QStringLiteral(":pNum"), Numero()}}, m_db);
        return QString::fromUtf8(c.naoEncontrado);
    }
    ExecuteSQL(QStringLiteral("UPDATE cte SET %1 = :pCod, %2 = :pNome WHERE numero = :pNum")
                   .arg(QLatin1String(c.codigo), QLatin1String(c.nome)),
               {{QStringLiteral(":pCod"), cod}, {QStringLiteral(":pNome"), nome}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    return QString();
}

// Ticking and unticking are not symmetric. Ticking drops the recipient's code and puts the fixed
// name in its place; unticking removes that name only if it is still there, so a recipient set in
// the meantime survives. The former recipient is not brought back.
QString EntradaCTe::DefinirGlobalizado(bool globalizado)
{
    // Counts the notes already stored, so they must be added before ticking: with 4 the message
    // comes back, with 5 it goes through. Unticking is not subject to the count.
    if (globalizado && Contar(QStringLiteral("cte_notas_referenciadas")) < 5) return kGlobalizadoPoucasNotas;
    if (globalizado)
        ExecuteSQL(QStringLiteral("UPDATE cte SET indglobalizado = 'S', codigo_destinatario = NULL, nome_destinatario = :pNome "
                                  "WHERE numero = :pNum"),
                   {{QStringLiteral(":pNome"), kDestinatarioGlobalizado}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    else
        ExecuteSQL(QStringLiteral("UPDATE cte SET indglobalizado = 'N', nome_destinatario = CASE WHEN nome_destinatario = :pNome "
                                  "THEN NULL ELSE nome_destinatario END WHERE numero = :pNum"),
                   {{QStringLiteral(":pNome"), kDestinatarioGlobalizado}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    return QString();
}

// Null, empty and "N" all read as not globalized; the trim allows for a column padded with blanks.
bool EntradaCTe::Globalizado() const { return Valor(QStringLiteral("indglobalizado")).toString().trimmed() == QLatin1String("S"); }

// A list's row whose commit's answer is lost is looked for by its key (the connection not made
// again: funcoes::EDesfechoIncerto), so that the clerk's second try does not list it twice.
void EntradaCTe::IncluirNota(const QString& chave)
{
    funcoes::InsereConferido(m_db,
                             QStringLiteral("INSERT INTO cte_notas_referenciadas (numero, nfe_referenciada) VALUES (:pNum, "
                                            ":pChave) RETURNING codigo"),
                             {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pChave"), chave}},
                             QStringLiteral("cte_notas_referenciadas"), QStringLiteral("codigo"));
}

// The unit and the measure are trimmed before they are stored; the quantity goes in as given.
void EntradaCTe::IncluirUnidade(const QString& un, const QString& tipoMedida, double quantidade)
{
    funcoes::InsereConferido(m_db,
                             QStringLiteral("INSERT INTO cte_unidades (numero, un, tipo_medida, qtd) VALUES (:pNum, :pUn, "
                                            ":pTipo, :pQtd) RETURNING codigo"),
                             {{QStringLiteral(":pNum"), Numero()},
                              {QStringLiteral(":pUn"), un.trimmed()},
                              {QStringLiteral(":pTipo"), tipoMedida.trimmed()},
                              {QStringLiteral(":pQtd"), quantidade}},
                             QStringLiteral("cte_unidades"), QStringLiteral("codigo"));
}

void EntradaCTe::IncluirComponente(const QString& nome, double valor)
{
    // listed twice, a component would count twice in the service's total
    funcoes::InsereConferido(m_db,
                             QStringLiteral("INSERT INTO cte_componentes (numero, componente, valor) VALUES (:pNum, :pNome, "
                                            ":pValor) RETURNING codigo"),
                             {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pNome"), nome}, {QStringLiteral(":pValor"), valor}},
                             QStringLiteral("cte_componentes"), QStringLiteral("codigo"));
    // Must follow the insert, as the total is summed from the stored rows and would miss the new
    // one if taken earlier.
    TotalizarComponentes();
}

// False means the request was turned down before reaching the database: an unknown table, a CT-e
// not being edited, or a code of zero or less, as for a grid row that has no key. True means the
// DELETE was issued; the number of rows it matched is not looked at.
bool EntradaCTe::Excluir(const QString& tabela, int codigo)
{
    if (!listas().contains(tabela) || !Editando() || codigo <= 0) return false;
    // The CT-e's number is part of the condition, so a code belonging to another CT-e removes
    // nothing.
    ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE numero = :pNum AND codigo = :pCod").arg(tabela),
               {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pCod"), codigo}}, m_db);
    if (tabela == QLatin1String("cte_componentes")) TotalizarComponentes();
    return true;
}

// In SQL the sum over no rows is NULL, not 0, and the last condition then skips the update. That
// is what preserves a typed total when there are no components; it also means that removing the
// last component leaves the total as it stood. Components of 100.00 and 50.50 give 150.50.
void EntradaCTe::TotalizarComponentes()
{
    if (!Editando()) return;
    // the service's total is what its components add up to (the layout's vTPrest and its Comp)
    ExecuteSQL(QStringLiteral("UPDATE cte SET total_servico = s.total FROM (SELECT sum(valor) AS total FROM cte_componentes "
                              "WHERE numero = :pNum) s WHERE cte.numero = :pNum AND s.total IS NOT NULL"),
               {{QStringLiteral(":pNum"), Numero()}}, m_db);
}

// The two updates depend on their order: the first settles the base, and the second multiplies the
// base found in the row. Swapped, the tax would be worked out on the former base. The second runs
// for untaxed situations too, provided that base and rate are both filled.
void EntradaCTe::CalcularICMS()
{
    if (!Editando()) return;
    // a taxed freight's empty base and amount to receive follow from the total (a value typed kept)
    if (const auto d = LerDadosCTe(m_db, Numero()); d && SituacaoTributaFrete(d->cte)) {
        const ValoresCTe v = ValoresDoCTe(d->cte);
        // The amounts are sent as text with two decimals, so they do not pass through a double on
        // the way to the database.
        ExecuteSQL(QStringLiteral("UPDATE cte SET bc_icms = :pBase, valor_receber = :pReceber WHERE numero = :pNum"),
                   {{QStringLiteral(":pBase"), v.base.toString(2)},
                    {QStringLiteral(":pReceber"), v.receber.toString(2)},
                    {QStringLiteral(":pNum"), Numero()}},
                   m_db);
    }
    // Calculated and rounded in SQL: a base of 333.33 at 12 percent is 39.9996 and is stored as
    // 40.00. A missing base or rate leaves the stored tax alone, where the product would have set
    // it to NULL.
    ExecuteSQL(QStringLiteral("UPDATE cte SET valor_icms = round(bc_icms * aliquota_icms / 100, 2) WHERE numero = :pNum "
                              "AND bc_icms IS NOT NULL AND aliquota_icms IS NOT NULL"),
               {{QStringLiteral(":pNum"), Numero()}}, m_db);
}

// A table that is not one of the three lists counts as 0 without a query, the same answer as for
// an empty list.
int EntradaCTe::Contar(const QString& tabela) const
{
    if (!listas().contains(tabela)) return 0;
    return ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pNum").arg(tabela), {{QStringLiteral(":pNum"), Numero()}}, m_db)
        .toInt();
}

// Goes from the simple to the costly: first fields and counts, then the values, then the
// identifiers, the last two on the whole CT-e loaded once. The first failure ends the search, so
// the clerk sees one message at a time.
std::optional<ValidacaoEntrada> EntradaCTe::Validar() const
{
    // Blanks alone count as empty, so a field filled with spaces does not pass as informed.
    const auto vazio = [&](const char* coluna) {
        const QVariant v = Valor(QString::fromLatin1(coluna));
        return v.isNull() || v.toString().trimmed().isEmpty();
    };
    const bool declaracao = Valor(QStringLiteral("declaracao")).toBool();
    const bool globalizado = Globalizado();
    const int tipo = Valor(QStringLiteral("tipo_cte")).toInt();
    // One result per entry of ValidacoesCTe, in the same order, all worked out before any is
    // looked at. The first applies only to types 1 and 3, "Complemento" and "Substituto", which
    // refer to another CT-e. A declaration waives the NF-e keys, and a globalized CT-e waives the
    // recipient's code, which DefinirGlobalizado sets to NULL.
    const bool falha[] = {(tipo == 1 || tipo == 3) && vazio("chave_cte_referenciada"),
                          vazio("rntrc"),
                          vazio("produto_predominante"),
                          Valor(QStringLiteral("data_previsao")).isNull(),
                          Contar(QStringLiteral("cte_unidades")) == 0,
                          !declaracao && Contar(QStringLiteral("cte_notas_referenciadas")) == 0,
                          vazio("codigo_remetente"),
                          !globalizado && vazio("codigo_destinatario")};
    const auto& v = ValidacoesCTe();
    // The table's size bounds the loop while the index also reads the array above, so the two must
    // have the same length.
    for (size_t i = 0; i < v.size(); ++i)
        if (falha[i]) return v[i];
    // Loaded only after the fields have passed, as it reads the complete CT-e from the database.
    const auto d = LerDadosCTe(m_db, Numero());
    if (!d) return std::nullopt;
    // A null `campo` means the values raised no objection; otherwise it names the field at fault,
    // and the failure is placed under "Valores".
    if (const ValoresCTe valores = ValoresDoCTe(d->cte); valores.campo)
        return ValidacaoEntrada{valores.campo, "Valores", valores.mensagem};
    return IdentificadorInvalidoCTe(*d);
}

}  // namespace transportdesk
