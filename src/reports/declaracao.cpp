/*
 * Runs reports that are described as data: a declaration lists filters, a period and variants, and
 * the code here turns it with the form's values into SQL, rows, a printed report or a spreadsheet.
 * A form's values pass through verificar, which returns the first refusal; executarDeclaracao does
 * not repeat that check. It picks the variant, builds each statement with montar (marks filled
 * first, then values bound) and gathers the rows in an Execucao. montarRelatorio and
 * gravarPlanilha read that Execucao, which points into the declaration, so the declaration must
 * outlive it. Declarations are kept in the registry that Declaracoes() returns.
 */
#include "declaracao.h"

#include "planilha.h"

#include "platform/decimal.h"

#include <QRegularExpression>

namespace relatorios {

namespace {

// Bounds bound in place of the dates when a period declared with vazioTudo lacks one, so the same
// "between" text in the SQL takes practically every row.
const QDate kInicioTudoDeclaracao(1900, 1, 1);
const QDate kFimTudoDeclaracao(2500, 1, 1);

// Exact, case-sensitive match on the name; null for a name no filter declares, which callers treat
// as a case of its own (a mark of that name becomes empty, a condition on it reads the raw value).
const FiltroDecl* filtroDeclarado(const Declaracao& d, const QString& nome)
{
    for (const FiltroDecl& f : d.filtros)
        if (f.nome == nome) return &f;
    return nullptr;
}

// The text a filter puts at its marks for the values chosen (empty: not set).
QString fragmentoDoFiltro(const Declaracao& d, const FiltroDecl& f, const ValoresFiltros& v)
{
    // A disabled or excluded filter adds nothing, even when a value is still kept under its name.
    if (!filtroAtivo(d, f, v)) return {};
    const QString valor = v.valores.value(f.nome).trimmed();
    switch (f.tipo) {
    case TipoFiltro::Codigo:
    case TipoFiltro::Inteiro:
    case TipoFiltro::Numero:
    case TipoFiltro::Texto:
    case TipoFiltro::Lista:
        return valor.isEmpty() ? QString() : f.fragmento;
    case TipoFiltro::Data:
        // A date that does not read as dd/MM/yyyy drops the fragment, and with it the parameter,
        // so the filter counts as not set.
        return lerData(valor) ? f.fragmento : QString();
    case TipoFiltro::Marca:
        return valor == QLatin1String("S") ? f.fragmento : QString();
    case TipoFiltro::Opcoes:
        // The chosen option brings its own fragment; a value that matches no option leaves the
        // mark empty, the same as no filter.
        for (const OpcaoFiltro& o : f.opcoes)
            if (o.valor == valor) return o.fragmento;
        return {};
    }
    return {};
}

// Whether the text uses the parameter as a whole name, ignoring case. The character after the
// match decides: looking for ":pDe" in "X = :pDescricao AND D >= :pDe", the first hit is followed
// by "s" and is passed over, the second ends the text and counts. Without that test a value would
// be bound for a parameter the statement does not have.
bool usaParametro(const QString& sql, const QString& nome)
{
    qsizetype i = 0;
    while ((i = sql.indexOf(nome, i, Qt::CaseInsensitive)) >= 0) {
        const qsizetype fim = i + nome.size();
        if (fim >= sql.size() || !(sql[fim].isLetterOrNumber() || sql[fim] == QLatin1Char('_'))) return true;
        i = fim;
    }
    return false;
}

// The value in the type its column is compared with. Codes and integers go as 64-bit integers
// (empty text becomes 0), numbers as the text of a Decimal so no binary rounding enters.
QVariant valorLigado(const FiltroDecl& f, const QString& valor)
{
    if (f.tipo == TipoFiltro::Codigo || f.tipo == TipoFiltro::Inteiro) return QVariant(valor.trimmed().toLongLong());
    if (f.tipo == TipoFiltro::Numero) return QVariant(numeroDoFiltro(valor).toShortString());
    // texts and choices as given: only the blanks around a typed text are not part of it
    if (f.tipo == TipoFiltro::Texto) return QVariant(valor.trimmed());
    // An unreadable date is bound as a null of type QDate, not as text, so the parameter keeps its
    // date type.
    if (f.tipo == TipoFiltro::Data) {
        const std::optional<QDate> d = lerData(valor);
        return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
    }
    return QVariant(valor);
}

// Replaces every mark {nome} / {nome|prefixo} of the text.
QString preencherMarcas(const QString& sql, const std::function<QString(const QString&)>& fragmento)
{
    static const QRegularExpression marca(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?:\\|([A-Za-z0-9_.]*))?\\}"));
    QString saida;
    qsizetype ultimo = 0;
    auto it = marca.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        saida += sql.mid(ultimo, m.capturedStart() - ultimo);
        QString f = fragmento(m.captured(1));
        // The prefix is applied only where the fragment has a place for it; arg() on a text
        // without a place marker would just warn.
        if (f.contains(QLatin1String("%1"))) f = f.arg(m.captured(2));
        saida += f;
        ultimo = m.capturedEnd();
    }
    saida += sql.mid(ultimo);
    return saida;
}

void ligarValores(const Declaracao& d, MontadorConsulta& m, const ValoresFiltros& v, bool todos)
{
    const QString sql = m.sql();
    if (d.periodo.tem) {
        auto de = lerData(v.de), ate = lerData(v.ate);
        // One missing date is enough to open both ends: with 01/05/2024 typed as the start and no
        // end, the period bound is 1900 to 2500, not from May on.
        if (d.periodo.vazioTudo && (!de || !ate)) {
            de = kInicioTudoDeclaracao;
            ate = kFimTudoDeclaracao;
        }
        if (usaParametro(sql, d.periodo.parametroDe)) m.bind(d.periodo.parametroDe, de.value_or(QDate()));
        if (usaParametro(sql, d.periodo.parametroAte)) m.bind(d.periodo.parametroAte, ate.value_or(QDate()));
    }
    // The day given with the values wins over the machine's clock, so a run made with a fixed day
    // gives that day throughout.
    if (usaParametro(sql, QStringLiteral(":pHoje")))
        m.bind(QStringLiteral(":pHoje"), v.hoje.isValid() ? v.hoje : QDate::currentDate());
    for (const auto& [parametro, campo] : d.parametrosEmitente)
        if (usaParametro(sql, parametro)) m.bind(parametro, todos ? QVariant(1) : parametrosNFE()->campo(campo));
    for (const FiltroDecl& f : d.filtros) {
        if (f.parametro.isEmpty() || !usaParametro(sql, f.parametro)) continue;
        QString valor = v.valores.value(f.nome);
        // "1" reads as a code, an integer, a number or a text; for a date filter it is no date, so
        // valorLigado turns it into a null date.
        if (todos && valor.trimmed().isEmpty()) valor = f.tipo == TipoFiltro::Opcoes ? QStringLiteral("X") : QStringLiteral("1");
        m.bind(f.parametro, valorLigado(f, valor));
    }
}

// The line under the title that tells the period. The dates are printed as typed, blanks trimmed,
// not as bound: an empty period taken as everything shows empty, not 1900 and 2500. A variant's
// own text may carry {de}, {ate} and {param:campo}, the last filled from the emitter's record.
QString textoObs(const Declaracao& d, const VarianteDecl& var, const ValoresFiltros& v)
{
    const QString de = v.de.trimmed(), ate = v.ate.trimmed();
    if (var.obs.isEmpty())
        return d.obsComDoisPontos ? QStringLiteral("Período De: ") + de + QStringLiteral("   Até: ") + ate
                                  : QStringLiteral("Período De ") + de + QStringLiteral(" Até ") + ate;
    QString obs = var.obs;
    obs.replace(QLatin1String("{de}"), de).replace(QLatin1String("{ate}"), ate);
    static const QRegularExpression campo(QStringLiteral("\\{param:([A-Za-z_]+)\\}"));
    QRegularExpressionMatch m;
    // Matched again from the start after each replacement, since the positions of the previous
    // match no longer hold once the length of the text changes.
    while ((m = campo.match(obs)).hasMatch())
        obs.replace(m.capturedStart(), m.capturedLength(), parametrosNFE()->campo(m.captured(1)).toString());
    return obs;
}

}  // namespace

// The search lists the key column first and the searched one second: key CODIGO and field NOME
// give the columns "CODIGO, NOME".
ConfigPesquisa pesquisaDe(const QString& tabela, const QString& titulo, const QString& chave, const QString& campoBusca,
                          const QStringList& legendas)
{
    ConfigPesquisa p;
    p.tabela = tabela;
    p.chave = chave;
    p.campoBusca = campoBusca;
    p.colunas = chave + QStringLiteral(", ") + campoBusca;
    p.titulo = titulo;
    p.legendas = legendas;
    return p;
}

// `padrao` is the position in `opcoes` of the option chosen at the start, counted from 0. Each
// option carries its own fragment, so the filter itself has none; `parametro`, when given, is
// bound to the chosen option's value.
FiltroDecl filtroOpcoes(const QString& nome, const QString& rotulo, std::vector<OpcaoFiltro> opcoes, int padrao,
                        const QString& parametro)
{
    FiltroDecl f;
    f.tipo = TipoFiltro::Opcoes;
    f.nome = nome;
    f.rotulo = rotulo;
    f.opcoes = std::move(opcoes);
    f.padrao = padrao;
    f.parametro = parametro;
    return f;
}

// A mark has no parameter: its fragment goes into the statement as it stands while the value is
// "S".
FiltroDecl filtroMarca(const QString& nome, const QString& rotulo, const QString& fragmento)
{
    FiltroDecl f;
    f.tipo = TipoFiltro::Marca;
    f.nome = nome;
    f.rotulo = rotulo;
    f.fragmento = fragmento;
    return f;
}

// Also the base of the integer, number, text, date and list builders below, which pass an empty
// search and then change the type.
FiltroDecl filtroCodigo(const QString& nome, const QString& rotulo, const ConfigPesquisa& pesquisa, const QString& fragmento,
                        const QString& parametro)
{
    FiltroDecl f;
    f.tipo = TipoFiltro::Codigo;
    f.nome = nome;
    f.rotulo = rotulo;
    f.pesquisa = pesquisa;
    f.fragmento = fragmento;
    f.parametro = parametro;
    return f;
}

FiltroDecl filtroInteiro(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro)
{
    FiltroDecl f = filtroCodigo(nome, rotulo, {}, fragmento, parametro);
    // The type is what tells the filters apart from here on: it decides the check in valorAceito,
    // the fragment and the type bound.
    f.tipo = TipoFiltro::Inteiro;
    return f;
}

FiltroDecl filtroNumero(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro)
{
    FiltroDecl f = filtroCodigo(nome, rotulo, {}, fragmento, parametro);
    f.tipo = TipoFiltro::Numero;
    return f;
}

FiltroDecl filtroTexto(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro)
{
    FiltroDecl f = filtroCodigo(nome, rotulo, {}, fragmento, parametro);
    f.tipo = TipoFiltro::Texto;
    return f;
}

FiltroDecl filtroData(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro)
{
    FiltroDecl f = filtroCodigo(nome, rotulo, {}, fragmento, parametro);
    f.tipo = TipoFiltro::Data;
    return f;
}

// `lista` is a statement of its own, run by itensLista to fill the choices; it can carry marks of
// the other filters.
FiltroDecl filtroLista(const QString& nome, const QString& rotulo, const QString& lista, const QString& fragmento,
                       const QString& parametro)
{
    FiltroDecl f = filtroCodigo(nome, rotulo, {}, fragmento, parametro);
    f.tipo = TipoFiltro::Lista;
    f.lista = lista;
    return f;
}

// Whether the text can stand in the filter's field. Empty text passes for codes, integers, numbers
// and dates: whether a filter may stay empty is decided in verificar, not here.
bool valorAceito(const FiltroDecl& f, const QString& valor)
{
    // Nine digits at most, so 999999999 is the highest value and still fits a 32-bit integer.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{0,9}$"));
    // Up to four decimals after a comma or a point, and no thousands separator: "12," and
    // "12,3456" pass, "1.234,5" does not.
    static const QRegularExpression numero(QStringLiteral("^[0-9]{0,9}([,.][0-9]{0,4})?$"));
    switch (f.tipo) {
    case TipoFiltro::Codigo:
    case TipoFiltro::Inteiro: return digitos.match(valor).hasMatch();
    case TipoFiltro::Numero: return numero.match(valor).hasMatch();
    case TipoFiltro::Marca: return valor == QLatin1String("S") || valor == QLatin1String("N");
    case TipoFiltro::Opcoes:
        for (const auto& o : f.opcoes)
            if (o.valor == valor) return true;
        return false;
    // any text: it is only ever bound
    case TipoFiltro::Texto:
    case TipoFiltro::Lista: return valor.size() <= f.tamanho;
    case TipoFiltro::Data: return valor.trimmed().isEmpty() || lerData(valor).has_value();
    }
    return false;
}

// Comma or point is the decimal mark, so "12,50" and "12.50" give the same number. Text that does
// not parse gives a default Decimal instead of an error; lerDecimal is the one that tells the two
// apart.
Decimal numeroDoFiltro(const QString& texto)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(QString(texto).trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? d : Decimal();
}

// Strict about day, month and a four-digit year: "31/02/2024" and empty text both give nothing, so
// callers cannot tell a wrong date from a missing one.
std::optional<QDate> lerData(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// A comma makes the points thousands separators: "1.234,56" becomes "1234.56". Without a comma a
// point is the decimal mark, so "1.5" stays one and a half. Unlike numeroDoFiltro, it gives
// nothing for text that is no number.
std::optional<Decimal> lerDecimal(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.contains(u',')) t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    return ok ? std::optional<Decimal>(d) : std::nullopt;
}

// The form works on a copy, so what aoAbrir changes lasts for that form and the registered
// declaration stays as it was. An Execucao made from the copy points into the copy.
Declaracao declaracaoAberta(const Declaracao& d)
{
    Declaracao c = d;
    if (c.aoAbrir) c.aoAbrir(c);
    return c;
}

// The value a filter opens with. `padrao` has two uses: the option's position for a choice
// (outside the list gives empty), and on or off for a mark; the other types open with padraoTexto.
QString valorPadrao(const FiltroDecl& f)
{
    switch (f.tipo) {
    case TipoFiltro::Opcoes:
        return f.padrao >= 0 && f.padrao < int(f.opcoes.size()) ? f.opcoes[size_t(f.padrao)].valor : QString();
    case TipoFiltro::Marca:
        return f.padrao ? QStringLiteral("S") : QStringLiteral("N");
    case TipoFiltro::Codigo:
    case TipoFiltro::Inteiro:
    case TipoFiltro::Numero:
    case TipoFiltro::Texto:
    case TipoFiltro::Lista:
    case TipoFiltro::Data:
        return f.padraoTexto;
    }
    return {};
}

// The period defaults are offsets in days from `hoje`: with 15/03/2024 and -14 the start is
// 01/03/2024. An offset not declared leaves its date empty.
ValoresFiltros valoresPadrao(const Declaracao& d, const QDate& hoje)
{
    ValoresFiltros v;
    v.hoje = hoje;
    if (d.periodo.padraoDe) v.de = hoje.addDays(*d.periodo.padraoDe).toString(QStringLiteral("dd/MM/yyyy"));
    if (d.periodo.padraoAte) v.ate = hoje.addDays(*d.periodo.padraoAte).toString(QStringLiteral("dd/MM/yyyy"));
    for (const FiltroDecl& f : d.filtros) v.valores[f.nome] = valorPadrao(f);
    // "pagina" need not be a declared filter: condicoesValem reads the raw value of an undeclared
    // name, so variants can be chosen by the grid page shown, the first one at the start.
    if (!d.paginasGrade.empty()) v.valores[QStringLiteral("pagina")] = QStringLiteral("0");
    return v;
}

// Whether the filter counts, given the others. Exclusion comes first and looks just at the other
// filter's text: any text in it excludes, even the "N" of a mark. Enabling follows the chain: if A
// enables B and B enables C, C is inactive whenever B is. The chain must end, since the recursion
// has no other stop. An enabling name that no filter declares leaves the filter inactive.
bool filtroAtivo(const Declaracao& d, const FiltroDecl& f, const ValoresFiltros& v)
{
    if (!f.excluidoPor.isEmpty() && !v.valores.value(f.excluidoPor).trimmed().isEmpty()) return false;
    if (f.habilitadoPor.isEmpty()) return true;
    const FiltroDecl* por = filtroDeclarado(d, f.habilitadoPor);
    if (!por || !filtroAtivo(d, *por, v)) return false;
    const QString valor = v.valores.value(por->nome);
    // A choice enables for the listed values, a mark for "S", and the other types for any text
    // that is not blank.
    if (por->tipo == TipoFiltro::Opcoes) return f.habilitadoEm.contains(valor);
    return por->tipo == TipoFiltro::Marca ? valor == QLatin1String("S") : !valor.trimmed().isEmpty();
}

// The choices come from the filter's own statement, built by montar like a report's, so they
// follow the values of the other filters. An inactive filter runs no query.
QStringList itensLista(const Declaracao& d, const FiltroDecl& f, QSqlDatabase db, const ValoresFiltros& v)
{
    if (f.lista.isEmpty() || !filtroAtivo(d, f, v)) return {};
    const auto linhas = montar(d, ConsultaDecl{f.nome, f.lista}, v).ler(db);
    QStringList r;
    if (!linhas || linhas->campos().isEmpty()) return r;
    for (int i = 0; i < linhas->quantidade(); ++i) {
        // The first column is the choice; nulls and empty texts are left out, order and duplicates
        // stay as the statement gives them.
        const QString t = linhas->linha(i)[0].toString();
        if (!t.isEmpty()) r << t;
    }
    return r;
}

// The first reason to refuse the run, with the field to go back to; nothing when the values are
// accepted. The order decides which message the user sees: required filters placed before the
// period, the period, what the chosen variant demands, then the remaining required filters.
std::optional<Recusa> verificar(const Declaracao& d, const ValoresFiltros& v)
{
    auto obrigatorios = [&](bool antes) -> std::optional<Recusa> {
        for (const FiltroDecl& f : d.filtros) {
            // A filter is required by having a message for the empty case, and only while it is
            // active: a disabled field cannot block the run.
            if (f.mensagemVazio.isEmpty() || f.antesDoPeriodo != antes || !filtroAtivo(d, f, v)) continue;
            const QString valor = v.valores.value(f.nome).trimmed();
            if (valor.isEmpty()) return Recusa{f.mensagemVazio, f.nome};
            // out of its range the server would refuse the statement built with it (a month 13)
            if (f.tipo == TipoFiltro::Inteiro && f.maximo > 0 && (valor.toLongLong() < f.minimo || valor.toLongLong() > f.maximo))
                return Recusa{f.mensagemVazio, f.nome};
        }
        return std::nullopt;
    };
    if (auto r = obrigatorios(true)) return r;
    if (d.periodo.tem && !d.periodo.vazioTudo) {
        const auto de = lerData(v.de), ate = lerData(v.ate);
        // The readability test comes before the comparison below, which needs both dates. The
        // order of the dates is checked only where the declaration has a message for it; equal
        // dates pass, as a period of one day.
        if (!de) return Recusa{d.periodo.mensagem, QStringLiteral("de")};
        if (!ate) return Recusa{d.periodo.mensagemAte.isEmpty() ? d.periodo.mensagem : d.periodo.mensagemAte, QStringLiteral("ate")};
        if (!d.periodo.mensagemInvertido.isEmpty() && *ate < *de) return Recusa{d.periodo.mensagemInvertido, QStringLiteral("de")};
    } else if (const VarianteDecl* var = d.periodo.tem ? escolherVariante(d, v) : nullptr; var && var->periodoObrigatorio) {
        // a variant that needs both dates where the others take an empty period as everything
        const QString mensagem = !var->mensagemPeriodo.isEmpty() ? var->mensagemPeriodo : d.periodo.mensagem;
        if (!lerData(v.de)) return Recusa{mensagem, QStringLiteral("de")};
        if (!lerData(v.ate))
            return Recusa{!var->mensagemPeriodo.isEmpty() || d.periodo.mensagemAte.isEmpty() ? mensagem : d.periodo.mensagemAte,
                          QStringLiteral("ate")};
    }
    // The variant depends on the values, so what it demands is known only now. These are read raw:
    // a value kept in a disabled filter satisfies the demand.
    if (const VarianteDecl* var = escolherVariante(d, v))
        for (const auto& [filtro, mensagem] : var->exigidos)
            if (v.valores.value(filtro).trimmed().isEmpty()) return Recusa{mensagem, filtro};
    return obrigatorios(false);
}

// All conditions must hold, so an empty list holds for any values. An inactive filter counts as
// empty: a condition on its old value fails, while one whose expected value is empty holds. Apart
// from "*", the comparison is exact, blanks included.
bool condicoesValem(const Declaracao& d, const std::vector<std::pair<QString, QString>>& quando, const ValoresFiltros& v)
{
    for (const auto& [filtro, valor] : quando) {
        const FiltroDecl* f = filtroDeclarado(d, filtro);
        const QString atual = !f ? v.valores.value(filtro) : filtroAtivo(d, *f, v) ? v.valores.value(filtro) : QString();
        // "*": any value given
        if (valor == QLatin1String("*") ? atual.trimmed().isEmpty() : atual != valor) return false;
    }
    return true;
}

// The first variant whose conditions hold wins, so order matters: a variant without conditions
// hides those declared after it and belongs last. Null when none fits.
const VarianteDecl* escolherVariante(const Declaracao& d, const ValoresFiltros& v)
{
    for (const VarianteDecl& var : d.variantes)
        if (condicoesValem(d, var.quando, v)) return &var;
    return nullptr;
}

// Marks first, values second, as ligarValores looks for the parameters in the finished text. A
// mark that names no declared filter becomes empty.
MontadorConsulta montar(const Declaracao& d, const ConsultaDecl& c, const ValoresFiltros& v)
{
    MontadorConsulta m;
    m.add(preencherMarcas(c.sql, [&](const QString& nome) {
        const FiltroDecl* f = filtroDeclarado(d, nome);
        return f ? fragmentoDoFiltro(d, *f, v) : QString();
    }));
    ligarValores(d, m, v, false);
    return m;
}

// The statement in its various shapes, so each fragment can be tried against a database without a
// form: none set, each fragment alone, and the first of each filter together. One filter with a
// fragment plus a choice with two options that carry one give 1 + 3 + 1 = 5 statements.
std::vector<MontadorConsulta> combinacoes(const Declaracao& d, const ConsultaDecl& c)
{
    // the fragments each filter can put: a code's or integer's one, a mark's one, each option's
    std::vector<std::pair<QString, QString>> fragmentos;
    for (const FiltroDecl& f : d.filtros) {
        if (!f.fragmento.isEmpty()) fragmentos.emplace_back(f.nome, f.fragmento);
        for (const OpcaoFiltro& o : f.opcoes)
            if (!o.fragmento.isEmpty()) fragmentos.emplace_back(f.nome, o.fragmento);
    }
    auto texto = [&](const std::function<QString(const QString&)>& escolha) {
        MontadorConsulta m;
        m.add(preencherMarcas(c.sql, escolha));
        ValoresFiltros todos;
        ligarValores(d, m, todos, true);
        return m;
    };
    std::vector<MontadorConsulta> r;
    r.push_back(texto([](const QString&) { return QString(); }));
    // The name and fragment are copied into the lambda under names of their own, since structured
    // bindings cannot be portably captured by reference.
    for (const auto& [nome, frag] : fragmentos)
        r.push_back(texto([&, n = nome, fr = frag](const QString& marca) { return marca == n ? fr : QString(); }));
    // all together: each filter's first fragment
    r.push_back(texto([&](const QString& marca) {
        for (const auto& [nome, frag] : fragmentos)
            if (nome == marca) return frag;
        return QString();
    }));
    return r;
}

namespace {

// The emitter's fields of the heading, each a report parameter of its name.
const QStringList& camposCabecalhoEmitente()
{
    // Each name serves twice: as the field read from the emitter's record and as the report
    // parameter, used as Param.<name> in the heading's expressions. A field added to the heading
    // has to be listed here too, or it is neither declared nor filled.
    static const QStringList campos{QStringLiteral("emitente_nomefantasia"), QStringLiteral("emitente_razaosocial"),
                                    QStringLiteral("emitente_cnpj"),         QStringLiteral("emitente_ie"),
                                    QStringLiteral("emitente_im"),           QStringLiteral("emitente_logradouro"),
                                    QStringLiteral("emitente_bairro"),       QStringLiteral("emitente_numero"),
                                    QStringLiteral("emitente_cidade"),       QStringLiteral("emitente_uf"),
                                    QStringLiteral("emitente_cep"),          QStringLiteral("emitente_telefone"),
                                    QStringLiteral("emitente_complemento")};
    return campos;
}

}  // namespace

// Rows read in batches come on another connection, where TEMP tables a hook makes on the form's
// connection do not exist; a declaration with a grid or a hook therefore reads its rows whole.
bool leEmLotes(const Declaracao& d)
{
    return !d.grade && !d.antesConsultar && !d.depoisConsultar;
}

// Null when the declaration does not read in batches or libpq cannot take the connection;
// executarDeclaracao accepts that null and opens a connection per read instead. The statement
// planned ahead is the variant's first, the one that run will stream.
std::shared_ptr<ConexaoLeitura> abrirConexaoLeitura(const Declaracao& d, QSqlDatabase db, const ValoresFiltros& v)
{
    if (!leEmLotes(d) || !pgdireto::AceitaLibpq(db)) return nullptr;
    std::vector<MontadorConsulta> planejar;
    try {
        // values the form's checks refuse (an empty period, a required code) are never bound: the
        // server would only log the error of a date ''
        if (const VarianteDecl* variante = escolherVariante(d, v); variante && !variante->consultas.empty() && !verificar(d, v))
            planejar.push_back(montar(d, variante->consultas.front(), v));
    } catch (const std::exception&) {
        // values the form does not take yet: nothing planned ahead
    }
    return std::make_shared<ConexaoLeitura>(db, planejar);
}

// Runs the report for these values and gathers what printing and export need. Errors of the
// statements are thrown to the caller; the LeituraConjunta then rolls back as it goes out of
// scope.
Execucao executarDeclaracao(const Declaracao& d, QSqlDatabase db, const ValoresFiltros& v, LeituraLinhas leitura,
                            const std::shared_ptr<ConexaoLeitura>& conexao)
{
    Execucao e;
    // A pointer into the caller's declaration, like `variante` below: neither is owned, and both
    // dangle if the declaration goes first.
    e.declaracao = &d;
    e.valores = v;
    e.variante = escolherVariante(d, v);
    // No variant fits: the result has no rows, and montarRelatorio gives null for it.
    if (!e.variante) return e;
    e.titulo = e.variante->titulo.isEmpty() ? d.caption : e.variante->titulo;
    e.obs = textoObs(d, *e.variante, v);
    // Inactive filters still set their parameter, to empty text, so the layout finds the name and
    // prints no value that was not applied.
    for (const FiltroDecl& f : d.filtros)
        if (!f.parametroRelatorio.isEmpty()) e.parametros[f.parametroRelatorio] = filtroAtivo(d, f, v) ? v.valores.value(f.nome).trimmed() : QString();
    if (e.variante->cabecalhoEmitente)
        for (const QString& campo : camposCabecalhoEmitente()) e.parametros[campo] = parametrosNFE()->campo(campo).toString().trimmed();
    // Runs before the snapshot is opened: what the hook creates on the connection is outside the
    // read-only transaction, which would refuse a CREATE.
    if (d.antesConsultar) d.antesConsultar(e, db);
    const bool emLotes = leitura == LeituraLinhas::EmLotes && leEmLotes(d);
    const std::vector<ConsultaDecl>& consultas = e.variante->consultas;
    // A run of more than one read (totals beside the rows, a hook that reads again) reads in one
    // snapshot: a sale another station posts meanwhile is in every figure of the report or in none.
    LeituraConjunta conjunta(db);
    // A single statement is consistent by itself and needs no shared transaction; `foto` is then
    // empty and a streamed read takes a snapshot of its own.
    if (consultas.size() > 1 || d.depoisConsultar) conjunta.iniciar();
    // the statements run beside the others first (the rows read in batches have a snapshot of
    // their own: there every statement runs in its turn)
    std::vector<int> aoLado(consultas.size(), -1);
    if (!emLotes)
        for (size_t i = 0; i < consultas.size(); ++i)
            if (consultas[i].aoLado) aoLado[i] = conjunta.enviar(montar(d, consultas[i], v));
    for (size_t i = 0; i < consultas.size(); ++i) {
        // the printed rows as the layout walks them (in the run's snapshot); the other statements'
        // rows are looked up
        if (aoLado[i] >= 0) {
            // Keeps the place, so that e.dados[i] stays the result of consultas[i] for hooks and
            // layouts; the rows are put there after the loop.
            e.dados.emplace_back();
            continue;
        }
        const MontadorConsulta m = montar(d, consultas[i], v);
        const int porLote = MontadorConsulta::kLinhasPorLote;
        // Only the first statement is streamed, being the one the layout walks; the later ones are
        // read whole. Where the form keeps a connection the stream uses it and saves a log-in.
        e.dados.push_back(!emLotes || !e.dados.empty() ? m.ler(db)
                          : conexao                     ? m.lerEmLotes(conexao, porLote, conjunta.foto())
                                                        : m.lerEmLotes(db, porLote, conjunta.foto()));
    }
    // Received after the other reads, so the waiting overlaps with them instead of adding to them.
    for (size_t i = 0; i < consultas.size(); ++i)
        if (aoLado[i] >= 0) e.dados[i] = conjunta.receber(aoLado[i]);
    // Before concluir on purpose: what this hook reads on the connection still sees the run's
    // snapshot.
    if (d.depoisConsultar) d.depoisConsultar(e, db);
    conjunta.concluir();
    return e;
}

// The standard page without columns, for layouts that place their own bands. A missing result
// becomes an empty view, so the page can still be built.
std::unique_ptr<report::Relatorio> paginaPadraoPropria(const Execucao& e, const OpcoesPagina& o)
{
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = e.titulo;
    r->setDados(e.dados.empty() || !e.dados.front() ? std::make_shared<report::VisaoDados>() : e.dados.front());
    montarPaginaPadrao(*r, {}, o);
    r->setParametro(QStringLiteral("pEmpresa"), parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    r->setParametro(QStringLiteral("pCabecalho"), e.titulo);
    r->setParametro(QStringLiteral("pObs"), e.obs);
    // With no columns there are no captions to print, so their band takes no space.
    r->banda(QStringLiteral("legendas"))->altura = 0;
    return r;
}

namespace {

// Three ways to a report, in this order: the variant's own layout, the grid as shown, or the
// standard page built from the declared columns and completed with footer lines, total captions
// and summary lines.
std::unique_ptr<report::Relatorio> montarDaVariante(const Execucao& e, const QString& empresa)
{
    using namespace report;
    if (!e.variante) return nullptr;
    const VarianteDecl& var = *e.variante;
    if (var.layoutProprio) return var.layoutProprio(e);
    if (e.declaracao && e.declaracao->grade) {
        // the grid variant prints its grid as shown
        ModeloGrade modelo;
        modelo.definir(e.dados.empty() ? std::make_shared<VisaoDados>() : e.dados.front(), var.grade, var.campoGrupo);
        const QString titulo = !var.tituloGrade.isEmpty() ? var.tituloGrade : e.declaracao->tituloGrade;
        return relatorioDaGrade(modelo, titulo.isEmpty() ? e.declaracao->caption : titulo);
    }
    auto r = std::make_unique<Relatorio>();
    r->titulo = e.titulo;
    r->setDados(e.dados.empty() ? std::make_shared<VisaoDados>() : e.dados.front());
    OpcoesPagina o;
    o.papel = var.papel;
    o.campoGrupo = var.campoGrupo;
    o.legendaGrupo = var.legendaGrupo;
    if (var.cabecalhoEmitente) {
        o.linhasCabecalho = {QStringLiteral("Param.emitente_razaosocial"),
                             QStringLiteral("'CNPJ/CPF: '+Param.emitente_cnpj+'   IE: '+Param.emitente_ie+'   IM: '+Param.emitente_im+'   '+"
                                            "Param.emitente_complemento"),
                             QStringLiteral("'Endereço: '+Param.emitente_logradouro+'   Nº: '+Param.emitente_numero+'   Bairro: '+"
                                            "Param.emitente_bairro"),
                             QStringLiteral("'Cidade: '+Param.emitente_cidade+' - '+Param.emitente_uf+'   Cep: '+Param.emitente_cep+"
                                            "'   Telefone: '+Param.emitente_telefone")};
        // The heading's expressions name these parameters, so they are declared before the page is
        // built; their values come from e.parametros further down.
        for (const QString& campo : camposCabecalhoEmitente()) r->declararParametro(campo);
    }
    montarPaginaPadrao(*r, var.colunas, o);
    r->setParametro(QStringLiteral("pEmpresa"), empresa);
    r->setParametro(QStringLiteral("pCabecalho"), e.titulo);
    r->setParametro(QStringLiteral("pObs"), e.obs);
    for (auto it = e.parametros.begin(); it != e.parametros.end(); ++it) r->setParametro(it.key(), it.value());
    const double h = mm(o.alturaLinhaMm);
    // Sums wanted per group alone: the items of the overall totals are hidden, not removed, so
    // other code can still find them by name.
    if (var.somasSoNosGrupos)
        for (Item& i : r->banda(QStringLiteral("totais"))->itens())
            if (i.nome.startsWith(QLatin1String("total_"))) i.visivel = false;
    if (!var.linhasRodape.empty()) {
        Banda* tot = r->banda(QStringLiteral("totais"));
        // The lines go below the totals, or at the top of the band when the totals are hidden.
        // Each moves y down one row height, and the band is then stretched to the last line plus 1
        // mm.
        double y = var.somasSoNosGrupos ? mm(1) : tot->altura;
        int i = 0;
        for (const auto& [legenda, parametro] : var.linhasRodape) {
            // A hook may have set the parameter or not; declaring it here lets the expression
            // resolve even when nothing filled it.
            if (!r->temParametro(parametro)) r->declararParametro(parametro);
            if (legenda.isEmpty()) {
                // a line of its own (a message) across the columns
                double largura = 0;
                // At least 110 mm, the width a caption and its value take together in the other
                // lines (60 + 50).
                for (const ColunaRelatorio& c : var.colunas) largura += c.larguraMm;
                tot->campo(QStringLiteral("rodape_valor%1").arg(i), QRectF(0, y, mm(std::max(largura, 110.0)), h),
                           QStringLiteral("Param.") + parametro, Fonte::arial(o.fonteDetalhe, true), Alinhamento::Esquerda);
                y += h;
                ++i;
                continue;
            }
            ajustarTexto(tot->texto(QStringLiteral("rodape_legenda%1").arg(i), QRectF(0, y, mm(60), h), legenda, Fonte::arial(o.fonteDetalhe, true)));
            tot->campo(QStringLiteral("rodape_valor%1").arg(i), QRectF(mm(60), y, mm(50), h), QStringLiteral("Param.") + parametro,
                       Fonte::arial(o.fonteDetalhe, true), Alinhamento::Direita);
            y += h;
            ++i;
        }
        tot->altura = y + mm(1);
    }
    // a totals caption takes the columns before the first total (at least the first column's width)
    const auto larguraLegenda = [&var] {
        // With columns of 20, 60 and 25 mm where the third is the first one summed, the caption
        // gets 80 mm. If the very first column is summed the loop adds nothing, and its own width
        // is used. Needs at least one column, which both callers test first.
        double largura = 0;
        for (const ColunaRelatorio& c : var.colunas) {
            if (c.soma) break;
            largura += c.larguraMm;
        }
        return std::max(largura, var.colunas.front().larguraMm);
    };
    if (!var.legendaTotais.isEmpty() && !var.colunas.empty()) {
        ajustarTexto(r->banda(QStringLiteral("totais"))
                         ->texto(QStringLiteral("legenda_totais"), QRectF(0, mm(1), mm(larguraLegenda()) - mm(1), h),
                                 var.legendaTotais, Fonte::arial(o.fonteDetalhe, true)));
    }
    // The group footer band is looked up first because a report without groups need not have one.
    if (!var.legendaTotalGrupo.isEmpty() && !var.colunas.empty() && r->banda(QStringLiteral("rodape_grupo"))) {
        // each group's sums under their caption, as the body's
        ajustarTexto(r->banda(QStringLiteral("rodape_grupo"))
                         ->texto(QStringLiteral("legenda_total_grupo"), QRectF(0, 0, mm(larguraLegenda()) - mm(1), h),
                                 var.legendaTotalGrupo, Fonte::arial(o.fonteDetalhe, true)));
    }
    if (!var.linhas.empty()) {
        Banda* det = r->banda(QStringLiteral("detalhe"));
        // The detail band grows to hold all the lines, one under the other: four lines make it 4h
        // high, at 0, h, 2h and 3h. They print once per row of the data, so a summary expects a
        // statement that gives one row.
        det->altura = h * double(var.linhas.size());
        int i = 0;
        for (const LinhaResumo& l : var.linhas) {
            const double y = h * i;
            ajustarTexto(det->texto(QStringLiteral("resumo_legenda%1").arg(i), QRectF(0, y, mm(60), h), l.legenda, Fonte::arial(10, true)));
            det->campo(QStringLiteral("resumo_valor%1").arg(i), QRectF(mm(60), y, mm(40), h), l.expressao, Fonte::arial(10),
                       Alinhamento::Direita, l.mascara);
            ++i;
        }
    }
    return r;
}

}  // namespace

// Null when no variant was chosen, so callers must test the result before printing.
std::unique_ptr<report::Relatorio> montarRelatorio(const Execucao& e, const QString& empresa)
{
    auto r = montarDaVariante(e, empresa);
    // the reports' PDF by our own writer, page by page (pdfdireto.h)
    if (r) r->pdfProprio = true;
    return r;
}

// Writes the first statement's rows as a sheet, captions in row 0 and data from row 1, unless the
// variant has a writer of its own. Returns what saving returns, with the reason in `erro`.
bool gravarPlanilha(const Execucao& e, const QString& arquivo, QString* erro)
{
    if (e.variante && e.variante->planilha) return e.variante->planilha(e, arquivo, erro);
    Planilha p(arquivo);
    const auto dados = e.dados.empty() ? std::make_shared<report::VisaoDados>() : e.dados.front();
    const QStringList& campos = dados->campos();
    const QStringList rotulos = e.variante && !e.variante->rotulosPlanilha.isEmpty() ? e.variante->rotulosPlanilha : campos;
    FormatoCelula legenda;
    legenda.negrito = true;
    FormatoCelula dinheiro;
    dinheiro.formatoNumero = QStringLiteral("#,##0.00");
    // Captions go by position; when the variant gives fewer than there are fields, the remaining
    // columns show the field's name.
    for (int c = 0; c < campos.size(); ++c) p.texto(0, c, c < rotulos.size() ? rotulos[c] : campos[c], legenda);
    for (int l = 0; l < dados->quantidade(); ++l)
        for (int c = 0; c < campos.size(); ++c) {
            const QVariant v = dados->linha(l)[c];
            // Numbers are handed over as text, so a Decimal reaches the sheet without passing
            // through a double. Dates are written as text in the form used on screen, so the sheet
            // holds them as text and not as date values.
            if (v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>())
                p.numero(l + 1, c, v.value<Decimal>().toShortString(), dinheiro);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                p.numero(l + 1, c, v.toString());
            else if (v.typeId() == QMetaType::QDate)
                p.texto(l + 1, c, v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            else
                p.texto(l + 1, c, v.toString());
        }
    p.ajustarLarguras();
    return p.salvar(erro);
}

// A class registered again replaces its declaration in place: the object keeps its address, so
// pointers handed out by achar or todas stay valid and see the new content.
void RegistroDeclaracoes::registrar(Declaracao d)
{
    for (auto& i : itens_)
        if (i->classe == d.classe) {
            *i = std::move(d);
            return;
        }
    // Each declaration has its own allocation, so the vector can grow without moving those already
    // handed out.
    itens_.push_back(std::make_unique<Declaracao>(std::move(d)));
}

// Ignores case, and gives null for a class not registered. The registry keeps ownership of the
// result.
const Declaracao* RegistroDeclaracoes::achar(const QString& classe) const
{
    for (const auto& i : itens_)
        if (i->classe.compare(classe, Qt::CaseInsensitive) == 0) return i.get();
    return nullptr;
}

// In order of registration; the pointers belong to the registry.
std::vector<const Declaracao*> RegistroDeclaracoes::todas() const
{
    std::vector<const Declaracao*> r;
    for (const auto& i : itens_) r.push_back(i.get());
    return r;
}

// Created at the first call, so declarations can be registered from static initialisers of other
// files, whatever order those run in.
RegistroDeclaracoes& Declaracoes()
{
    static RegistroDeclaracoes r;
    return r;
}

}  // namespace relatorios
