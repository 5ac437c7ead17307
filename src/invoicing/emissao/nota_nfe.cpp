/*
 * Holds one invoice header in memory and takes it through creation, opening for consultation,
 * alteration and discarding. Carregar fills a map of the nota1 row by lower-case column name;
 * reads go to that map, and Gravar sends only changed columns to the database before updating it.
 * Column edits pass through SomenteEdicao, which needs a loaded note and m_editando. AbrirNova,
 * TomarParaImportar and Alterar turn that flag on after asking m_edicao for the edit lease, while
 * Abrir leaves it off. A new header whose commit has no known outcome is remembered in
 * m_novaIncerta and looked for before another is created.
 */
#include "invoicing/emissao/nota_nfe.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/sobrescrita_nfe.h"
#include "shell/funcoes_sql.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>

#include <stdexcept>
#include <utility>

namespace nfeemissao {

namespace {

// Every money and rate column of the header a new note starts at zero.
const QStringList kColunasZeradasNota = {
    QStringLiteral("base_icms"),     QStringLiteral("base_ipi"),      QStringLiteral("valor_icms"),
    QStringLiteral("valor_ipi"),     QStringLiteral("valor_frete"),   QStringLiteral("valor_seguro"),
    QStringLiteral("valor_despesas"), QStringLiteral("valor_produtos"), QStringLiteral("valor_nota"),
    QStringLiteral("desconto"),      QStringLiteral("despesa_financeira"), QStringLiteral("embalagem"),
    QStringLiteral("base_iss"),      QStringLiteral("valor_iss"),     QStringLiteral("base_subs"),
    QStringLiteral("icms_subs"),     QStringLiteral("descarga2"),     QStringLiteral("desconto2"),
    QStringLiteral("frete2"),        QStringLiteral("outros2"),       QStringLiteral("complemento2"),
    QStringLiteral("subtotal1"),     QStringLiteral("subtotal2"),     QStringLiteral("dinheiro"),
    QStringLiteral("cheque_bom"),    QStringLiteral("cheque_pre"),    QStringLiteral("cartao"),
    QStringLiteral("ticket"),        QStringLiteral("outros"),        QStringLiteral("troco"),
    QStringLiteral("valor_servicos"),
};

// Texts kept in upper case, and the lengths the form lets through.
struct TextoMaiusculoNota {
    const char* coluna;
    int tamanho;
};
constexpr TextoMaiusculoNota kTextosMaiusculosNota[] = {
    {"inf_adicionais", 1500},
    {"inf_adicionaisfisco", 1500},
    {"uf_embarque", 2},
    {"local_embarque", 100},
};

// Judges by the column's declared type and not by the value, because Carregar asks for high
// precision and numeric values then arrive as text.
bool numericoNota(const QSqlField& f)
{
    const int t = f.metaType().id();
    return t == QMetaType::Double || t == QMetaType::Float;
}

}  // namespace

// The first option is the same constant CriarNova writes into a new note, so the default text
// matches an entry of this list.
const QStringList& OpcoesConsumidor()
{
    static const QStringList o = {kConsumidorNormal, QStringLiteral("1- Consumidor Final")};
    return o;
}

// As with the consumer options, the first entry is the constant stored in a new note; changing the
// text in one place only would leave the default outside the list.
const QStringList& OpcoesPresencial()
{
    static const QStringList o = {kPresencialNaoSeAplica, QStringLiteral("1- Operação Presencial"),
                                  QStringLiteral("2- Operação Pela Internet"), QStringLiteral("3- Operação por Telemarketing"),
                                  QStringLiteral("9- Operação Não presencial, outros.")};
    return o;
}

const QStringList& OpcoesFinalidade()
{
    static const QStringList o = {QStringLiteral("0 - Normal"), QStringLiteral("1 - Complementar"), QStringLiteral("2 - Ajuste"),
                                  QStringLiteral("3 - Devolução")};
    return o;
}

// The context is moved into m_ctx, so m_edicao is built from m_ctx and not from the emptied
// parameter. This depends on the class declaring m_ctx before m_edicao, since members are
// initialized in declaration order.
NotaNFe::NotaNFe(QSqlDatabase db, ContextoEmissaoNFe contexto)
    : m_db(db), m_ctx(std::move(contexto)), m_edicao(db, m_ctx.estacao, m_ctx.usuario)
{
    m_loja = m_ctx.loja.LojaNova();
    // Own services are created only when the context brings none, so Servicos has one of the two
    // to return.
    if (!m_ctx.servicos)
        m_padrao = std::make_unique<ServicosEmissaoNFe>();
}

NotaNFe::~NotaNFe() = default;

ServicosEmissaoNFe& NotaNFe::Servicos() const { return m_ctx.servicos ? *m_ctx.servicos : *m_padrao; }

// A clock given in the context replaces the machine's, which lets a caller fix the moment written
// into new notes.
QDateTime NotaNFe::Agora() const { return m_ctx.agora ? m_ctx.agora() : QDateTime::currentDateTime(); }

bool NotaNFe::MostraContingencia() const
{
    const int f = m_ctx.parametros.formaEmissao;
    return f >= 2 && f <= 5;
}

// Gives the next number of a column within the store, from the context's generator when there is
// one. Otherwise it takes the highest plus one: 41 gives 42, and an empty table gives 1. The lock
// in that second path ends with the transaction, so the call and the INSERT using the number must
// share one.
int NotaNFe::Sequencia(const QString& tabela, const QString& coluna)
{
    if (m_ctx.geraSequencia)
        return m_ctx.geraSequencia(tabela, coluna, m_loja);
    // without the program's sequence: the same rule under a transaction-level lock
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pSerie), :pLoja)"),
                      {{QStringLiteral(":pSerie"), tabela + QLatin1Char('.') + coluna}, {QStringLiteral(":pLoja"), m_loja}}, m_db);
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE loja = :pLoja").arg(coluna, tabela),
                             {{QStringLiteral(":pLoja"), m_loja}}, m_db)
        .toInt();
}

// Adds the note's number and store to a statement's parameters. The SQL it is used with has to
// name :wNumero and :wLoja exactly so.
funcoes::Parametros NotaNFe::Chave(funcoes::Parametros p) const
{
    p.emplace_back(QStringLiteral(":wNumero"), m_numero);
    p.emplace_back(QStringLiteral(":wLoja"), m_loja);
    return p;
}

void NotaNFe::Carregar(int numero)
{
    QSqlQuery q(m_db);
    // Numeric columns are kept as text, so money read by Moeda does not pass through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM nota1 WHERE numero = :wNumero AND loja = :wLoja"),
                     {{QStringLiteral(":wNumero"), numero}, {QStringLiteral(":wLoja"), m_loja}});
    // The map is emptied before the row is tested, so a number that does not exist leaves no note
    // loaded and no values of the previous one.
    m_cabecalho.clear();
    if (!q.next()) {
        m_numero = 0;
        return;
    }
    m_numero = numero;
    m_registro = q.record();
    // Names go in lower case because Valor and Gravar look them up that way. Nulls become invalid
    // QVariants, which the readers test with isNull.
    for (int i = 0; i < m_registro.count(); ++i)
        m_cabecalho[m_registro.fieldName(i).toLower()] = q.isNull(i) ? QVariant() : q.value(i);
}

void NotaNFe::Recarregar()
{
    if (m_numero)
        Carregar(m_numero);
}

// An unknown column and a null one give the same answer; Gravar searches the map itself to tell
// them apart.
QVariant NotaNFe::Valor(const QString& coluna) const
{
    const auto it = m_cabecalho.find(coluna.toLower());
    return it == m_cabecalho.end() ? QVariant() : it->second;
}

Currency NotaNFe::Moeda(const QString& coluna) const
{
    const QVariant v = Valor(coluna);
    return v.isNull() ? Currency() : MoedaTexto(v.toString());
}

// Decides whether a column really changes, comparing by the kind of value and not by its text
// alone.
bool NotaNFe::MesmoValor(const QString& coluna, const QVariant& a, const QVariant& b) const
{
    // Null equals only null, so going from null to 0 or to an empty text counts as a change and is
    // written.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
    const int i = m_registro.indexOf(coluna);
    // Decimals are compared by value: "10.5" and "10.50" are equal and cause no UPDATE, though
    // their texts differ.
    if (i >= 0 && numericoNota(m_registro.field(i)))
        return DecimalTexto(a.toString()) == DecimalTexto(b.toString());
    if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    // Times are compared to the second, so milliseconds in one of them do not count as a change.
    if (a.metaType().id() == QMetaType::QTime || b.metaType().id() == QMetaType::QTime)
        return a.toTime().toString(QStringLiteral("HH:mm:ss")) == b.toTime().toString(QStringLiteral("HH:mm:ss"));
    return a.toString() == b.toString();
}

// Writes the given columns of the loaded note in one UPDATE, leaving out those that already hold
// the value. With no note loaded, or nothing changed, it sends nothing.
void NotaNFe::Gravar(const std::vector<std::pair<QString, QVariant>>& colunas)
{
    if (!m_numero)
        return;
    QStringList sets;
    funcoes::Parametros p;
    std::vector<std::pair<QString, QVariant>> mudou;
    for (const auto& [nome, valor] : colunas) {
        const QString c = nome.toLower();
        // Column names are joined into the SQL text and cannot be bound, so each must be a valid
        // identifier and a column Carregar found in nota1.
        if (!funcoes::IdentificadorValido(c) || m_cabecalho.find(c) == m_cabecalho.end())
            throw std::invalid_argument(("coluna desconhecida de nota1: " + c).toStdString());
        if (MesmoValor(c, Valor(c), valor))
            continue;
        // Numbered by the columns kept, not by the ones received: if the first of three is
        // unchanged, the other two become :p0 and :p1.
        const QString par = QStringLiteral(":p%1").arg(sets.size());
        sets << QStringLiteral("%1 = %2").arg(c, par);
        p.emplace_back(par, valor);
        mudou.emplace_back(c, valor);
    }
    if (sets.isEmpty())
        return;
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET %1 WHERE numero = :wNumero AND loja = :wLoja").arg(sets.join(QStringLiteral(", "))),
                        Chave(p), m_db);
    // The map follows only after the UPDATE: if that throws, the values in memory still show what
    // was last read or written.
    for (auto& [c, v] : mudou)
        m_cabecalho[c] = v;
}

// The gate for edits. A missing note is reported before a missing edit, and when another station
// holds the note the answer is the holder's message kept in m_detentor.
RespostaNFe NotaNFe::SomenteEdicao() const
{
    if (!m_numero)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    if (!m_editando)
        return RespostaNFe::Nao(m_detentor.isEmpty() ? QStringLiteral("A nota não está em edição.") : m_detentor);
    return RespostaNFe::Sim();
}

RespostaNFe NotaNFe::Definir(const QString& coluna, const QVariant& valor)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    QVariant v = valor;
    // Upper case comes before the cut because it can lengthen a text: "ß" becomes "SS". A null is
    // passed on as null, not as an empty text.
    for (const TextoMaiusculoNota& t : kTextosMaiusculosNota)
        if (coluna.compare(QLatin1String(t.coluna), Qt::CaseInsensitive) == 0 && !v.isNull())
            v = v.toString().toUpper().left(t.tamanho);
    Gravar({{coluna, v}});
    return RespostaNFe::Sim();
}

QStringList NotaNFe::Naturezas() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT nome FROM natureza ORDER BY codigo"));
    QStringList nomes;
    while (q.next()) {
        const QString n = q.value(0).toString();
        // Repeated and empty names are dropped, keeping the order by code. CriarNova takes the
        // first name left as the new note's natureza.
        if (!n.isEmpty() && !nomes.contains(n))
            nomes << n;
    }
    return nomes;
}

QStringList NotaNFe::Estados() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades WHERE sigla_estado IS NOT NULL ORDER BY sigla_estado"));
    QStringList s;
    while (q.next())
        s << q.value(0).toString();
    return s;
}

RespostaNFe RespostaFalhaGravacao(const std::exception& e, const funcoes::Incerteza& i, PaginaNFe pagina)
{
    RespostaNFe r = RespostaNFe::Nao(funcoes::MensagemFalhaGravacao(e, funcoes::MensagemErroUsuario(e), i), pagina);
    // Marks the answer as a write failure, apart from the refusals that Nao builds for ordinary
    // rules.
    r.erro = true;
    return r;
}

RespostaNFe NotaNFe::Nova()
{
    return CriarNova(std::nullopt);
}

RespostaNFe NotaNFe::NovaComNumero(int numero)
{
    return CriarNova(numero);
}

// Creates the header under a number of its own and opens it for typing. The edit in progress is
// released first, then a header left in doubt is looked for, and only without one is a row
// inserted. A lost commit is checked by number, date and time; if that cannot be settled either,
// the form is left with no note and the doubt is remembered.
RespostaNFe NotaNFe::CriarNova(std::optional<int> numeroDado)
{
    m_edicao.Liberar();
    m_detentor.clear();
    // the store's wall clock, whatever the machine's zone: the note is dated in the emitter state's zone
    const TDateTime naLoja = MomentoNaUF(Agora(), m_ctx.parametros.uf);
    const QDateTime agora(naLoja.toQDate(), naLoja.toQTime());
    const QStringList naturezas = Naturezas();
    const QString fisco = m_ctx.parametros.dadosAdicionais.trimmed();
    const QString contribuinte = m_ctx.parametros.dadosAdicionaisContribuinte.trimmed();
    // a header an earlier "Nova Nota" of this form may have left, its outcome not known, is the one
    // opened now: another would leave it behind under a number of its own. It is forgotten only once
    // looked for (a look that fails keeps it for the next try), and a note of another number given
    // (a file's) leaves it for later.
    if (m_novaIncerta && (!numeroDado || *numeroDado == m_novaIncerta->numero)) {
        // Copied because m_novaIncerta is emptied before AbrirNova uses the number.
        const NovaIncerta antes = *m_novaIncerta;
        const bool gravado = CabecalhoNovoGravado(antes);
        m_novaIncerta.reset();
        if (gravado)
            return AbrirNova(antes.numero);
    }
    int numero = 0;
    // The same text goes into the INSERT and into both later searches for the header, so the times
    // compare equal to the second.
    const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    try {
        funcoes::EmTransacaoConferida(m_db, [&] {
            // a number given is taken under the series' lock too, so no other station's new note takes it meanwhile
            const int proximo = Sequencia(QStringLiteral("nota1"), QStringLiteral("numero"));
            // A number given by the caller is used as it is; only a drawn one goes through
            // DiarioOperacoes. `numero` lives outside the lambda because the check after a lost
            // commit and the error text need it.
            numero = numeroDado ? *numeroDado : nfedesk::DiarioOperacoes::ForaDasInutilizacoesAbertas(m_db, m_loja, proximo);
            QStringList colunas = {QStringLiteral("numero"),      QStringLiteral("loja"),       QStringLiteral("status"),
                                   QStringLiteral("emissao"),     QStringLiteral("data_saida"), QStringLiteral("hora_emissao"),
                                   QStringLiteral("hora_saida"),  QStringLiteral("tipo"),       QStringLiteral("tipo_se"),
                                   QStringLiteral("frete"),       QStringLiteral("finalidade"), QStringLiteral("cancela"),
                                   QStringLiteral("natureza"),    QStringLiteral("consumidor"), QStringLiteral("presencial"),
                                   QStringLiteral("inf_adicionaisfisco"), QStringLiteral("inf_adicionais")};
            funcoes::Parametros p = {
                {QStringLiteral(":p0"), numero},
                {QStringLiteral(":p1"), m_loja},
                {QStringLiteral(":p2"), kStatusIniciada},
                {QStringLiteral(":p3"), agora.date()},
                {QStringLiteral(":p4"), agora.date()},
                {QStringLiteral(":p5"), hora},
                {QStringLiteral(":p6"), hora},
                {QStringLiteral(":p7"), QStringLiteral("0")},
                {QStringLiteral(":p8"), QStringLiteral("S")},
                {QStringLiteral(":p9"), QStringLiteral("3")},
                {QStringLiteral(":p10"), 0},
                {QStringLiteral(":p11"), QStringLiteral("N")},
                {QStringLiteral(":p12"), naturezas.isEmpty() ? QVariant() : QVariant(naturezas.first())},
                {QStringLiteral(":p13"), kConsumidorNormal},
                {QStringLiteral(":p14"), kPresencialNaoSeAplica},
                {QStringLiteral(":p15"), fisco.isEmpty() ? QVariant() : QVariant(fisco.toUpper().left(1500))},
                {QStringLiteral(":p16"), contribuinte.isEmpty() ? QVariant() : QVariant(contribuinte.toUpper().left(1500))},
            };
            QStringList valores;
            // These names pair with the parameters by position: the seventeen columns take :p0 to
            // :p16. A column added to the list needs its parameter at the same index.
            for (int i = 0; i < colunas.size(); ++i)
                valores << QStringLiteral(":p%1").arg(i);
            // Appended after the loop above, as literal zeros. Placed before it, these columns
            // would receive parameter names with no value bound.
            for (const QString& c : kColunasZeradasNota) {
                colunas << c;
                valores << QStringLiteral("0");
            }
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (%1) VALUES (%2)").arg(colunas.join(u','), valores.join(u',')), p, m_db);
        }, [&] {
            // The commit's answer lost: the header of this number and moment, which no other form holds,
            // is this one (a second "Nova Nota" would leave it behind and take another number).
            return CabecalhoNovoGravado({numero, agora.date(), hora});
        });
    } catch (const funcoes::EDesfechoIncerto& e) {
        // never told failed: pressed again, a second header would leave this one behind
        m_novaIncerta = NovaIncerta{numero, agora.date(), hora};
        m_numero = 0;  // no note is being typed: nothing of the one loaded before is written over
        m_cabecalho.clear();
        m_editando = m_flagAlterar = m_flagInserir = m_transmitir = m_vendaBloqueada = false;
        return RespostaFalhaGravacao(
            e, {QStringLiteral("a nota %1 era criada").arg(numero), QStringLiteral("ela foi gravada"),
                QStringLiteral("a conexão com o banco de dados"), QStringLiteral("pedir a nota de novo"),
                QStringLiteral("\"Nova Nota\" nesta janela, com a conexão de volta, abre essa nota se ela ficou gravada.")});
    }
    return AbrirNova(numero);
}

// Gives the form a last chance to recover a header in doubt. True means the header was found and
// is now open for editing, so there is a note to go on with; false means there is nothing to
// resume.
bool NotaNFe::RetomarNovaAoFechar()
{
    if (!m_novaIncerta || m_editando)
        return false;
    try {
        // Tested first, so that with the connection still down the doubt stays in m_novaIncerta
        // for a later attempt.
        if (!funcoes::ConexaoDeVolta(m_db))
            return false;
        const NovaIncerta antes = *m_novaIncerta;
        const bool gravado = CabecalhoNovoGravado(antes);
        m_novaIncerta.reset();
        if (!gravado)
            return false;
        AbrirNova(antes.numero);
    } catch (const std::exception&) {
        // the server still out of reach: the form closes, as before the question
        return false;
    }
    return m_editando;
}

// A number alone could belong to another station's note, so the row must also match in status,
// date and time, and nobody may be holding it for editing.
bool NotaNFe::CabecalhoNovoGravado(const NovaIncerta& n)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM nota1 WHERE numero = :pN AND loja = :pL AND status = :pS AND "
                                            "emissao = :pE AND hora_emissao = :pH"),
                             {{QStringLiteral(":pN"), n.numero},
                              {QStringLiteral(":pL"), m_loja},
                              {QStringLiteral(":pS"), kStatusIniciada},
                              {QStringLiteral(":pE"), n.emissao},
                              {QStringLiteral(":pH"), n.hora}},
                             m_db)
               .isValid()
           && !nfedesk::EdicaoNFe::Detentor(m_db, m_loja, n.numero);
}

RespostaNFe NotaNFe::AbrirNova(int numero)
{
    // The row is read back from the database so that the map has all of its columns; Gravar
    // refuses a column missing from the map.
    Carregar(numero);
    m_edicao.Tomar(m_loja, m_numero);
    // m_flagInserir and m_flagAlterar tell a new note from an altered one; editing sets one and
    // clears the other.
    m_flagInserir = true;
    m_flagAlterar = false;
    m_editando = true;
    m_transmitir = false;
    m_vendaBloqueada = false;
    AtualizaSQL();
    return RespostaNFe::Sim(CampoNFe::CodigoCliente, PaginaNFe::Principal);
}

// Opens an existing header for an import to fill, as a note being inserted. Any previous edit ends
// first. False means the note does not exist or its lease was not obtained, and editing stays off.
bool NotaNFe::TomarParaImportar(int numero)
{
    m_edicao.Liberar();
    m_editando = m_flagAlterar = m_flagInserir = m_transmitir = m_vendaBloqueada = false;
    m_detentor.clear();
    Carregar(numero);
    // Carregar leaves m_numero at 0 when there is no such note, and the lease is then not asked
    // for.
    if (!m_numero || !m_edicao.Tomar(m_loja, m_numero))
        return false;
    m_flagInserir = true;
    m_editando = true;
    return true;
}

// Forgets the note in memory and gives up its lease. Rows already written stay in the database.
void NotaNFe::Descartar()
{
    try {
        m_edicao.Liberar();
    } catch (const std::exception&) {
        // the lease goes with the connection anyway
    }
    m_numero = 0;
    m_cabecalho.clear();
    m_editando = m_flagAlterar = m_flagInserir = m_transmitir = m_vendaBloqueada = false;
    m_detentor.clear();
}

// Writes several columns in one UPDATE, under the same gate as Definir but without its
// upper-casing and cutting, so the values go in as given.
RespostaNFe NotaNFe::DefinirColunas(const std::vector<std::pair<QString, QVariant>>& colunas)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    Gravar(colunas);
    return RespostaNFe::Sim();
}

// Loads a note for consultation: editing stays off even on success, and Alterar is what turns it
// on. When another station holds the note the answer is a refusal, but the note remains loaded and
// can be read.
RespostaNFe NotaNFe::Abrir(int numero)
{
    m_edicao.Liberar();
    m_editando = m_flagAlterar = m_flagInserir = m_transmitir = false;
    m_detentor.clear();
    Carregar(numero);
    if (!m_numero)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    if (const auto d = nfedesk::EdicaoNFe::Detentor(m_db, m_loja, m_numero)) {
        m_detentor = d->Mensagem(m_numero, m_ctx.estacao) + QStringLiteral(" Aberta somente para consulta.");
        return RespostaNFe::Nao(m_detentor);
    }
    return RespostaNFe::Sim();
}

// Tells whether the recorded state forbids altering the loaded note, checking the settled
// situations, then open operations, then a sending in progress. It judges the header in memory, so
// Alterar reloads before each of its two calls.
RespostaNFe NotaNFe::RecusaDoEstadoGravado()
{
    if (!m_numero)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    // what the desk has recorded decides first: no request to the authority for a settled note
    const nfedesk::Situacao s = nfedesk::LerSituacao(Texto(QStringLiteral("status")), Valor(QStringLiteral("cstat")).toInt(),
                                                     Texto(QStringLiteral("cancela")), Texto(QStringLiteral("inutilizado")));
    switch (s) {
    case nfedesk::Situacao::Autorizada:
    case nfedesk::Situacao::Denegada:
    case nfedesk::Situacao::Cancelada:
    case nfedesk::Situacao::Inutilizada:
        return RespostaNFe::Nao(QStringLiteral("Esta NFe não pode ser alterada: ") + Texto(QStringLiteral("status")));
    default:
        break;
    }
    // a range being voided counts for each of its numbers
    const bool pendente = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE loja = :wLoja AND modelo = 55 AND numero <= :wNumero "
                                                           "AND COALESCE(numero_final, numero) >= :wNumero AND aberta = 'S'"),
                                            Chave(), m_db)
                              .toInt()
                          > 0;
    // An open operation from 10 to 20 stops note 15. With numero_final null the COALESCE makes the
    // range a single number, so an operation on 10 stops only note 10.
    if (pendente)
        return RespostaNFe::Nao(QStringLiteral("Esta NFe tem uma operação pendente com a SEFAZ: resolva-a no Gerenciador de NF-e "
                                               "antes de alterá-la."));
    // a desk is sending it now (its journal's lock is held before its row opens)
    if (nfedesk::DiarioOperacoes::NumeroEmUso(m_db, m_loja, m_numero))
        return RespostaNFe::Nao(nfedesk::MensagemNotaEmEnvio(m_numero));
    return RespostaNFe::Sim();
}

// Turns the loaded note into one being edited. The local checks come first, then the service's
// validation, then the lease, and the recorded state is checked again once the lease is held.
// `fechar` may be null; it becomes true only when the service finds that the note's data was
// updated.
RespostaNFe NotaNFe::Alterar(bool* fechar)
{
    if (fechar)
        *fechar = false;
    if (!m_numero)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    Recarregar();
    AtualizaSQL();
    const RespostaNFe antes = RecusaDoEstadoGravado();
    if (!antes.Ok())
        return antes;
    // Asked before the service is called, so a note held by another station is refused without
    // that call.
    if (const auto d = nfedesk::EdicaoNFe::Detentor(m_db, m_loja, m_numero)) {
        m_detentor = d->Mensagem(m_numero, m_ctx.estacao);
        return RespostaNFe::Nao(m_detentor);
    }
    try {
        // A false answer ends the alteration and asks the caller to close; an exception is
        // answered as a connection problem and leaves `fechar` false.
        if (!Servicos().ValidaTransmissao(m_numero, m_loja)) {
            if (fechar)
                *fechar = true;
            return RespostaNFe::Nao(QStringLiteral("Dados da nota Atualizados, tente reimprimi-la"));
        }
    } catch (const std::exception&) {
        return RespostaNFe::Nao(QStringLiteral("Verifique a conexão com a internet, antes de alterar uma NFe"));
    }
    // Another station can take the note between the look above and this call, so the result
    // decides. The holder may be gone again by the time it is asked for, hence the general
    // message.
    if (!m_edicao.Tomar(m_loja, m_numero)) {
        const auto d = nfedesk::EdicaoNFe::Detentor(m_db, m_loja, m_numero);
        m_detentor = d ? d->Mensagem(m_numero, m_ctx.estacao) : QStringLiteral("A nota %1 está sendo alterada em outra estação.").arg(m_numero);
        return RespostaNFe::Nao(m_detentor);
    }
    // Read again under the lease: a desk that began sending the note after the first look holds its
    // journal's lock now, or has recorded the answer, and a desk checks the lease only after taking
    // that lock, so the note is never altered while it is on its way.
    Recarregar();
    const RespostaNFe depois = RecusaDoEstadoGravado();
    if (!depois.Ok()) {
        // Without this the note would stay held by this station although it is not being edited.
        m_edicao.Liberar();
        return depois;
    }
    m_detentor.clear();
    m_editando = true;
    m_flagAlterar = true;
    m_flagInserir = false;
    m_transmitir = false;
    m_vendaBloqueada = false;
    // Only the first item, by key, is looked at: a sale number above zero there blocks the note. A
    // null number, or a note with no items, counts as 0 and does not.
    if (m_ctx.parametros.controlarSaldoVenda)
        m_vendaBloqueada = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(numero_vendas1, 0) FROM nota2 WHERE numero = :wNumero "
                                                            "AND loja = :wLoja ORDER BY pk LIMIT 1"),
                                             Chave(), m_db)
                               .toInt()
                           > 0;
    return RespostaNFe::Sim();
}

}  // namespace nfeemissao
