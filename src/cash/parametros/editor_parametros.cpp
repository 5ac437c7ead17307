/*
 * Keeps an editable copy of one station's parameter rows, one per distinct table in the pages, and
 * carries edits from the controls to the database. Abrir fills two maps per row, original and
 * atual; Definir changes atual or the typed secrets; Confirmar writes the difference between the
 * maps in one transaction and then reloads. Abrir has to run first, since Definir throws for a
 * table that is not loaded. The checkout editor joins the same transaction through antesDeGravar
 * and depoisDeGravar to number a new station.
 */
#include "cash/parametros/editor_parametros.h"

#include "platform/exception.h"
#include "platform/segredos.h"
#include "shell/balanca.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <set>

namespace parametroscaixa {

namespace {

// Builds the key of segredos_, for example "parametros_spc.senha_acesso". Callers pass both parts
// in lower case; another case would make a different key, and a typed secret would be missed at
// the save.
QString chaveSegredo(const QString& tabela, const QString& coluna) { return tabela + QLatin1Char('.') + coluna; }

// Column names come from the declared pages and are checked against the table's own columns; quoted,
// since one of them carries a letter outside ASCII.
QString ident(const QString& nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

// Names become lower case because the pages spell some columns in capitals and the editor looks
// them up in lower case. On a query without a current row the names and types are still there and
// the values are null, which Abrir uses to get an empty row. tipos may be null when only the
// values matter.
QVariantMap registroComoMapa(const QSqlRecord& r, std::map<QString, int>* tipos)
{
    QVariantMap m;
    for (int i = 0; i < r.count(); ++i) {
        const QString c = r.fieldName(i).toLower();
        m.insert(c, r.value(i));
        if (tipos) (*tipos)[c] = r.field(i).metaType().id();
    }
    return m;
}

using parametros::Marcado;
using parametros::ParaColuna;

}  // namespace

// Reads no row; that waits for Abrir. paginas_ is the editor's own copy, so a Ligacao reference
// returned by Campo lives as long as the editor. The printer list is a replaceable function, asked
// again at each use by Itens.
EditorParametros::EditorParametros(QSqlDatabase db, int estacao, const std::vector<Pagina>& paginas, shell::TDMGerais* dm)
    : impressoras([] {
          QStringList l;
          funcoes::ListaImpressorasWindows(l);
          return l;
      }),
      db_(db), estacao_(estacao), paginas_(paginas), dm_(dm)
{
}

// Two pages may edit one table, as "Venda 01" and "Venda 02" do with parametros_venda. Without the
// check a new station's row would be inserted twice in one save.
QStringList EditorParametros::tabelas() const
{
    QStringList t;
    for (const Pagina& p : paginas_)
        if (!t.contains(p.Tabela())) t << p.Tabela();
    return t;
}

// Drops any pending edit and typed secret, then reads each table once. After it, atual equals
// original except for the values the form gives a new row.
void EditorParametros::Abrir()
{
    linhas_.clear();
    segredos_.clear();
    for (const QString& t : tabelas()) {
        Linha l;
        QSqlQuery q(db_);
        // High precision fetches numerics as text, so an amount is not changed by a trip through
        // double. conferirOriginal reads with the same policy, which keeps the two readings
        // comparable.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM %1 WHERE estacao = :wEst").arg(t), {{QStringLiteral(":wEst"), estacao_}});
        if (q.next()) {
            l.original = registroComoMapa(q.record(), &l.tipos);
        } else {
            // The row the table's defaults would give the station, read and dropped, so the form
            // shows what a save would store for the fields left alone.
            l.nova = true;
            if (funcoes::ProfundidadeTransacao(db_) > 0) {
                // Inside a caller's transaction nothing may be rolled back: the columns without values.
                QSqlQuery v(db_);
                funcoes::Executa(v, QStringLiteral("SELECT * FROM %1 WHERE false").arg(t));
                l.original = registroComoMapa(v.record(), &l.tipos);
                // The empty record has a null station, so the number is put in by hand.
                l.original.insert(QStringLiteral("estacao"), estacao_);
                l.atual = l.original;
                linhas_[t] = std::move(l);
                // Skips the cancel below, which would end the caller's transaction. The form's
                // values for a new row are still applied by the last loop.
                continue;
            }
            funcoes::AbreTransaction(db_);
            try {
                QSqlQuery n(db_);
                n.setNumericalPrecisionPolicy(QSql::HighPrecision);
                funcoes::Executa(n, QStringLiteral("INSERT INTO %1 (estacao) VALUES (:pEst) RETURNING *").arg(t),
                                 {{QStringLiteral(":pEst"), estacao_}});
                n.next();
                l.original = registroComoMapa(n.record(), &l.tipos);
            } catch (const std::exception&) {
                // After a failed statement PostgreSQL refuses further commands until the
                // transaction is rolled back, so it is cancelled and opened again before the
                // columns are read. A required column without a default is one way the insert can
                // fail.
                funcoes::CancelaTransaction(db_);
                funcoes::AbreTransaction(db_);
                QSqlQuery v(db_);
                funcoes::Executa(v, QStringLiteral("SELECT * FROM %1 WHERE false").arg(t));
                l.original = registroComoMapa(v.record(), &l.tipos);
                l.original.insert(QStringLiteral("estacao"), estacao_);
            }
            // Runs on both paths, so the trial row does not stay in the table. nova remains true
            // and the real insert waits for gravarLinha.
            funcoes::CancelaTransaction(db_);
        }
        l.atual = l.original;
        linhas_[t] = std::move(l);
    }
    // What the form gives a new row.
    for (const Pagina& p : paginas_) {
        // The entry exists because the loop above covered the tables of these same pages. Only
        // atual receives the values; they differ from original wherever the table's default is
        // another, and so get written by the insert.
        Linha& l = linhas_[p.Tabela()];
        if (!l.nova) continue;
        for (const Ligacao& c : p.campos)
            if (c.novo) l.atual.insert(c.Coluna(), QString::fromUtf8(c.novo));
    }
}

bool EditorParametros::Nova(const QString& tabela) const
{
    // find, unlike the index operator, does not create an entry; a table that is not loaded
    // answers false.
    const auto it = linhas_.find(tabela.toLower());
    return it != linhas_.end() && it->second.nova;
}

// n counts the bindings of the column over all pages of the table, in declaration order. For
// arredondar_valor of parametros_pdv with n = 1, the first match compares 1 with 0 and lowers n to
// 0, and the second match is returned. Asking past the last one throws.
const Ligacao& EditorParametros::Campo(const QString& tabela, const QString& coluna, int n) const
{
    const QString t = tabela.toLower(), c = coluna.toLower();
    for (const Pagina& p : paginas_) {
        if (p.Tabela() != t) continue;
        for (const Ligacao& l : p.campos)
            if (l.Coluna() == c && n-- == 0) return l;
    }
    throw Exception(QStringLiteral("A página de %1 não tem o campo %2.").arg(tabela, coluna));
}

// Reads the pending row, so unsaved edits are seen. A secret just typed is not here: it waits in
// segredos_. An unknown table or column gives an invalid value, not an exception.
QVariant EditorParametros::Armazenado(const QString& tabela, const QString& coluna) const
{
    const auto it = linhas_.find(tabela.toLower());
    if (it == linhas_.end()) return {};
    return it->second.atual.value(coluna.toLower());
}

// True for a secret in the row and also for one typed but not saved yet.
bool EditorParametros::SegredoGuardado(const QString& tabela, const QString& coluna) const
{
    return !Armazenado(tabela, coluna).toString().isEmpty() || segredos_.count(chaveSegredo(tabela.toLower(), coluna.toLower()));
}

QVariant EditorParametros::Valor(const QString& tabela, const Ligacao& l) const
{
    return parametros::ValorMostrado(l, Armazenado(tabela, l.Coluna()));
}

// Two kinds of refusal exist: an unknown table or column throws, while a code that is not found
// clears the field and returns a message. Nothing reaches the database before Confirmar.
QString EditorParametros::Definir(const QString& tabela, const Ligacao& l, const QVariant& valor)
{
    const QString t = tabela.toLower(), c = l.Coluna();
    const auto it = linhas_.find(t);
    if (it == linhas_.end() || !it->second.atual.contains(c))
        throw Exception(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(tabela, c));
    QVariantMap& linha = it->second.atual;
    // The index operator adds no entry here: the check above found the column, and
    // registroComoMapa fills values and types together.
    const int tipo = it->second.tipos[c];
    QString recusa;
    // A typed secret stays out of atual, so the row keeps the stored text and Alterado and
    // gravarLinha have to look in segredos_ as well.
    if (l.codificacao == Codificacao::Protegido) {
        // A secret left blank keeps what is stored.
        if (!valor.toString().isEmpty()) segredos_[chaveSegredo(t, c)] = valor.toString();
    } else if (l.codificacao == Codificacao::Direto && l.controle == Controle::Codigo) {
        // For this control itens holds a table name, such as vendedores, and not a list. A table
        // name cannot be a bound parameter, so it is checked before going into the SQL text; if
        // the check fails, the code is stored without a lookup. An empty code clears the column
        // without a query.
        const QString codigo = valor.toString().trimmed();
        const QString tabelaCodigo = QString::fromLatin1(l.itens);
        if (!codigo.isEmpty() && funcoes::IdentificadorValido(tabelaCodigo) &&
            !funcoes::ValorSQL(QStringLiteral("SELECT nome FROM %1 WHERE codigo = :nCod").arg(tabelaCodigo),
                               {{QStringLiteral(":nCod"), codigo.toLongLong()}}, db_)
                 .isValid()) {
            linha.insert(c, QVariant());
            recusa = QStringLiteral("Código não encontrado!");
        } else {
            linha.insert(c, parametros::ValorGravado(l, codigo, tipo));
        }
    } else {
        linha.insert(c, parametros::ValorGravado(l, valor, tipo));
    }
    // Comes after the value is stored, because the rules read it from atual.
    aplicarRegras(t, c);
    return recusa;
}

// coluna is the column just changed, which decides the winner of the exclusive pair: ticking
// incluir_eletricista puts "N" in incluir_mecanico. Unticking one does not tick the other.
// Confirmar passes no column, so only the rule of the second copy runs then.
void EditorParametros::aplicarRegras(const QString& tabela, const QString& coluna)
{
    if (tabela != QLatin1String("parametros_venda")) return;
    Linha& l = linhas_[tabela];
    // A mechanic or an electrician, never both.
    if (coluna == QLatin1String("incluir_mecanico") && Marcado(l.atual.value(coluna)))
        l.atual.insert(QStringLiteral("incluir_eletricista"), QStringLiteral("N"));
    if (coluna == QLatin1String("incluir_eletricista") && Marcado(l.atual.value(coluna)))
        l.atual.insert(QStringLiteral("incluir_mecanico"), QStringLiteral("N"));
    // A second copy printed as an order is always asked for.
    if (Marcado(l.atual.value(QStringLiteral("segunda_via_pedido"))))
        l.atual.insert(QStringLiteral("pergunta_imprimir_segunda_via"), true);
}

// Looks at pending values, so a control follows its box before any save. It does not affect the
// save: a disabled column that changed is still written.
bool EditorParametros::Habilitado(const QString& tabela, const QString& coluna) const
{
    const QString t = tabela.toLower(), c = coluna.toLower();
    auto caixa = [&](const char* outra) { return Marcado(Armazenado(t, QLatin1String(outra))); };
    if (t == QLatin1String("parametros_venda")) {
        if (c == QLatin1String("codigo_vendedor")) return caixa("iniciar_codigo_vendedor");
        if (c == QLatin1String("codigo_cliente")) return caixa("iniciar_codigo_cliente");
    }
    if (t == QLatin1String("parametros_orcamento") && c == QLatin1String("altera_nome_servico"))
        return caixa("trabalho_servico");
    if (t == QLatin1String("parametros_caixa") && c == QLatin1String("email_enviar_fechamento"))
        return caixa("fechamento_email");
    return true;
}

// In the boleto table the discount alone depends on a box: with desconto_em_reais ticked it reads
// "R$ ", otherwise "% ". The table's other columns get "% ", so callers should ask only for
// amounts.
QString EditorParametros::Prefixo(const QString& tabela, const QString& coluna) const
{
    if (tabela.toLower() != QLatin1String("parametros_boleto")) return {};
    if (coluna.toLower() == QLatin1String("valor_porc_desconto") &&
        Marcado(Armazenado(tabela, QStringLiteral("desconto_em_reais"))))
        return QStringLiteral("R$ ");
    return QStringLiteral("% ");
}

QStringList EditorParametros::Itens(const Ligacao& l) const
{
    switch (l.controle) {
    // An owner may empty the function, which gives an empty list.
    case Controle::Impressora: return impressoras ? impressoras() : QStringList();
    case Controle::Parcelamento: {
        // Queried at each call, so a plan registered meanwhile appears the next time the list is
        // filled.
        QSqlQuery q(db_);
        funcoes::Executa(q, QStringLiteral("SELECT descricao FROM parcelas ORDER BY descricao"));
        QStringList r;
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    case Controle::Modelo: {
        // The names without their common prefix ("balToledo" is "Toledo").
        QStringList r;
        for (const balanca::Protocolo& p : balanca::Protocolos()) r << QString::fromLatin1(p.nome).mid(3);
        return r;
    }
    default: return l.Itens();
    }
}

// A new row counts as changed even when untouched, because saving it inserts a row.
bool EditorParametros::Alterado() const
{
    if (!segredos_.empty()) return true;
    for (const auto& [t, l] : linhas_)
        if (l.nova || parametros::Mudou(l.atual, l.original)) return true;
    return false;
}

// Runs inside Confirmar's transaction. It gathers the changed columns, records them in gravados_,
// then inserts or updates one row.
void EditorParametros::gravarLinha(const QString& tabela)
{
    Linha& l = linhas_[tabela];
    QStringList colunas;
    funcoes::Parametros p;
    int n = 0;
    auto valorDe = [&](const QString& c) -> QVariant {
        const auto s = segredos_.find(chaveSegredo(tabela, c));
        if (s != segredos_.end()) return platform::Segredos::proteger(s->second);
        return ParaColuna(l.atual.value(c), l.tipos[c]);
    };
    for (auto it = l.atual.cbegin(); it != l.atual.cend(); ++it) {
        const QString& c = it.key();
        // The station is the key and comes from estacao_. Without this skip, the number that
        // EditorPDV puts in atual would appear as a changed column, and the insert would name it
        // twice.
        if (c == QLatin1String("estacao")) continue;
        // For a typed secret the map still equals original, so only the second test lets the
        // column through.
        if (!parametros::Mudou(it.value(), l.original.value(c)) && !segredos_.count(chaveSegredo(tabela, c))) continue;
        colunas << c;
    }
    // The values are computed once here and used by both the SQL and the read-back, so a secret is
    // compared with the same protected text that was sent. The reference holds because gravados_
    // does not grow again during this call.
    Gravado& g = gravados_.emplace_back(Gravado{tabela, colunas, {}});
    for (const QString& c : colunas) g.valores << valorDe(c);
    // Unchanged columns are left out and take the table's defaults. Two changed columns a and b
    // give (estacao, "a", "b") with (:pEst, :p0, :p1).
    if (l.nova) {
        QStringList marcas{QStringLiteral(":pEst")};
        p.emplace_back(QStringLiteral(":pEst"), estacao_);
        for (const QVariant& v : g.valores) {
            marcas << QStringLiteral(":p%1").arg(n);
            p.emplace_back(QStringLiteral(":p%1").arg(n++), v);
        }
        QStringList nomes{QStringLiteral("estacao")};
        // PostgreSQL keeps the case of a quoted name, so the lower-case key is what has to match
        // the column.
        for (const QString& c : colunas) nomes << ident(c);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                            p, db_);
        return;
    }
    // Avoids an UPDATE with an empty SET. It follows the insert branch because a new row is
    // written even without changed columns.
    if (colunas.isEmpty()) return;
    // Must precede the UPDATE: it takes the row lock and compares the columns while the old values
    // are still there.
    conferirOriginal(tabela, colunas);
    QStringList sets;
    for (int i = 0; i < colunas.size(); ++i) {
        sets << QStringLiteral("%1 = :p%2").arg(ident(colunas[i])).arg(n);
        p.emplace_back(QStringLiteral(":p%1").arg(n++), g.valores[i]);
    }
    p.emplace_back(QStringLiteral(":wEst"), estacao_);
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("UPDATE %1 SET %2 WHERE estacao = :wEst RETURNING estacao")
                            .arg(tabela, sets.join(QStringLiteral(", "))),
                     p);
    // No returned row means nothing was updated; the exception leaves the transaction, so tables
    // written earlier in this save are not kept either.
    if (!q.next())
        throw Exception(QStringLiteral("Os parâmetros de %1 da estação %2 não foram encontrados para gravar: outra estação "
                                       "os apagou. Abra os parâmetros de novo.")
                            .arg(tabela.toUpper())
                            .arg(estacao_));
}

// FOR UPDATE holds the row until the transaction ends, so no other station can change it between
// this comparison and the UPDATE. Only the columns about to be written are compared: if another
// station changed porta and this save writes only mensagem1, both changes stand.
void EditorParametros::conferirOriginal(const QString& tabela, const QStringList& colunas)
{
    QSqlQuery q(db_);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM %1 WHERE estacao = :wEst FOR UPDATE").arg(tabela),
                     {{QStringLiteral(":wEst"), estacao_}});
    if (!q.next())
        throw Exception(QStringLiteral("Os parâmetros de %1 da estação %2 não foram encontrados para gravar: outra estação "
                                       "os apagou. Abra os parâmetros de novo.")
                            .arg(tabela.toUpper())
                            .arg(estacao_));
    // A field this save changes that another station saved since the row was read: writing it
    // would overwrite that change unseen.
    const QVariantMap agora = registroComoMapa(q.record(), nullptr);
    const Linha& l = linhas_.at(tabela);
    for (const QString& c : colunas) {
        if (!parametros::Mudou(agora.value(c), l.original.value(c))) continue;
        // The column name serves when no binding is found; with several bindings the last caption
        // is used.
        QString legenda = c;
        for (const Pagina& p : paginas_)
            if (p.Tabela() == tabela)
                for (const Ligacao& g : p.campos)
                    if (g.Coluna() == c) legenda = g.Legenda();
        throw Exception(QStringLiteral("O campo \"%1\" dos parâmetros de %2 da estação %3 foi alterado em outra estação "
                                       "depois que os parâmetros foram abertos; nada foi gravado. Abra os parâmetros de "
                                       "novo para ver o que foi gravado.")
                            .arg(legenda, tabela.toUpper())
                            .arg(estacao_));
    }
}

bool EditorParametros::gravacaoNoBanco() const
{
    // Each row the save wrote holds what it wrote (a secret: the very protected text).
    for (const Gravado& g : gravados_) {
        // A row recorded without columns is checked only for its presence.
        QString condicao = QStringLiteral("estacao = :wEst");
        funcoes::Parametros p{{QStringLiteral(":wEst"), estacao_}};
        for (int i = 0; i < g.colunas.size(); ++i) {
            // IS NOT DISTINCT FROM treats two nulls as equal; a plain "=" would give null and make
            // a cleared column look unsaved.
            condicao += QStringLiteral(" AND %1 IS NOT DISTINCT FROM :p%2").arg(ident(g.colunas[i])).arg(i);
            p.emplace_back(QStringLiteral(":p%1").arg(i), g.valores[i]);
        }
        if (!funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(g.tabela, condicao), p, db_)
                 .toBool())
            return false;
    }
    return true;
}

void EditorParametros::Confirmar()
{
    // Repeats the rule of the second copy on the whole row, since it may have been read from the
    // table in a state that breaks it.
    aplicarRegras(QStringLiteral("parametros_venda"), QString());
    funcoes::EmTransacaoConferida(db_, [&] {
        // Starts the record anew, so the read-back looks only at rows of this save.
        gravados_.clear();
        // Precedes the rows because it may replace estacao_, which every insert and update below
        // uses.
        antesDeGravar();
        for (const QString& t : tabelas()) gravarLinha(t);
        depoisDeGravar();
    }, [&] { return gravacaoNoBanco(); });
    // Every reader of the station's parameters sees the saved rows.
    if (dm_ && dm_->Estacao() == estacao_) {
        // Pages can share a set, as the two sale pages do; each set is opened once.
        std::set<QString> feitos;
        for (const Pagina& p : paginas_)
            if (feitos.insert(p.Conjunto()).second)
                if (shell::ConjuntoParametros* c = dm_->Procurar(p.Conjunto())) c->Abrir(db_, estacao_);
    }
    // Makes the saved rows the new original, clears nova and forgets the typed secrets. aposGravar
    // runs afterwards and sees the fresh state.
    Abrir();
    if (aposGravar) aposGravar();
}

void EditorParametros::Cancelar()
{
    for (auto& [t, l] : linhas_) l.atual = l.original;
    segredos_.clear();
}

// ---- Cash settings ------------------------------------------------------------------------------

EditorCaixa::EditorCaixa(QSqlDatabase db, int estacao, shell::TDMGerais* dm) : EditorParametros(db, estacao, PaginasCaixa(), dm) {}

QString EditorCaixa::PerguntaImportar() const
{
    return QStringLiteral("Deseja Importar as Configurações do Caixa 1 para o caixa %1").arg(estacao_);
}

// The copy is made in SQL and not through atual, so pending edits are dropped first and the rows
// are read again at the end. The update is tried first; the insert serves a station without a row.
QString EditorCaixa::ImportarDaEstacao1()
{
    Cancelar();
    const QString lista = ColunasImportadasCaixa().join(QStringLiteral(", "));
    bool copiado = false;
    // a copy whose commit's answer was lost is read back: the station's row holds station 1's values
    funcoes::EmTransacaoConferida(db_, [&] {
        // One copy of the station's row at a time: the insert below looks for the row first.
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('parametros_caixa'), :pEst)"),
                            {{QStringLiteral(":pEst"), estacao_}}, db_);
        QSqlQuery q(db_);
        // The EXISTS matters: without a row for station 1 the subquery would be empty and the
        // update would set all the listed columns to null.
        funcoes::Executa(q,
                         QStringLiteral("UPDATE parametros_caixa SET (%1) = (SELECT %1 FROM parametros_caixa WHERE estacao = 1 "
                                        "LIMIT 1) WHERE estacao = :wEst AND EXISTS (SELECT 1 FROM parametros_caixa WHERE "
                                        "estacao = 1) RETURNING estacao")
                             .arg(lista),
                         {{QStringLiteral(":wEst"), estacao_}});
        copiado = q.next();
        if (copiado) return;
        QSqlQuery i(db_);
        // Selects nothing when station 1 has no row, which leaves copiado false and leads to the
        // message below.
        funcoes::Executa(i,
                         QStringLiteral("INSERT INTO parametros_caixa (estacao, %1) SELECT :pEst, %1 FROM parametros_caixa WHERE "
                                        "estacao = 1 AND NOT EXISTS (SELECT 1 FROM parametros_caixa WHERE estacao = :pEst2) "
                                        "LIMIT 1 RETURNING estacao")
                             .arg(lista),
                         {{QStringLiteral(":pEst"), estacao_}, {QStringLiteral(":pEst2"), estacao_}});
        copiado = i.next();
    }, [&] {
        // Builds two parallel lists, "a.juros_mensal, ..." for this station and "b.juros_mensal,
        // ..." for station 1, compared as whole rows with nulls equal. When nothing was copied
        // there is nothing to confirm.
        QStringList daqui, do1;
        for (const QString& c : ColunasImportadasCaixa()) {
            daqui << QStringLiteral("a.") + c;
            do1 << QStringLiteral("b.") + c;
        }
        return !copiado ||
               funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM parametros_caixa a JOIN parametros_caixa b ON "
                                                "b.estacao = 1 WHERE a.estacao = :wEst AND (%1) IS NOT DISTINCT FROM (%2))")
                                     .arg(daqui.join(QStringLiteral(", ")), do1.join(QStringLiteral(", "))),
                                 {{QStringLiteral(":wEst"), estacao_}}, db_)
                   .toBool();
    });
    if (!copiado) return QStringLiteral("O caixa 1 não possui configurações para importar.");
    if (dm_ && dm_->Estacao() == estacao_)
        if (shell::ConjuntoParametros* c = dm_->Procurar(QStringLiteral("ParametrosCaixa"))) c->Abrir(db_, estacao_);
    Abrir();
    return {};
}

// ---- Sale and movement settings ---------------------------------------------------------------

EditorMovimentacao::EditorMovimentacao(QSqlDatabase db, int estacao, shell::TDMGerais* dm)
    : EditorParametros(db, estacao, PaginasMovimentacao(), dm)
{
}

// ---- Checkout stations ------------------------------------------------------------------------

EditorPDV::EditorPDV(QSqlDatabase db, shell::TDMGerais* dm) : EditorParametros(db, 0, PaginasPDV(), dm) {}

QList<int> EditorPDV::Estacoes() const
{
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT estacao FROM parametros_pdv ORDER BY estacao"));
    QList<int> r;
    while (q.next()) r << q.value(0).toInt();
    return r;
}

void EditorPDV::Selecionar(int estacao)
{
    // Leaving the inclusion mode keeps antesDeGravar from renumbering the chosen station.
    incluindo_ = false;
    estacao_ = estacao;
    Abrir();
}

// Highest number plus one: stations 1, 2 and 5 give 6, and the gap at 3 is not filled. An empty
// table gives 1, and a result below 1 is raised to 1.
int EditorPDV::proximaEstacao() const
{
    const int n = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(estacao), 0) + 1 FROM parametros_pdv"), {}, db_).toInt();
    return n > 0 ? n : 1;
}

// The number is not reserved. The flag is set last, so if Abrir throws, this call has not turned
// on the inclusion mode.
int EditorPDV::Incluir()
{
    estacao_ = proximaEstacao();
    Abrir();
    incluindo_ = true;
    return estacao_;
}

void EditorPDV::antesDeGravar()
{
    if (!incluindo_) return;
    // Two stations adding one at a time never take one number.
    funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('parametros_pdv.estacao'))"), {}, db_);
    // Computed again under the lock, which lasts until the transaction ends. If 6 was proposed and
    // another station saved 6 meanwhile, this one becomes 7.
    const int n = proximaEstacao();
    estacao_ = n;
    for (auto& [t, l] : linhas_) l.atual.insert(QStringLiteral("estacao"), n);
}

// parametros_sat_pdv has no page, so gravarLinha does not write it; the row is added here if the
// station lacks one, for an edited station as well as a new one.
void EditorPDV::depoisDeGravar()
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_sat_pdv (estacao) SELECT :pEst WHERE NOT EXISTS (SELECT 1 FROM "
                                       "parametros_sat_pdv WHERE estacao = :pEst2)"),
                        {{QStringLiteral(":pEst"), estacao_}, {QStringLiteral(":pEst2"), estacao_}}, db_);
    incluindo_ = false;
}

void EditorPDV::Abandonar()
{
    Cancelar();
    incluindo_ = false;
}

bool EditorPDV::Excluir()
{
    // One list for the deletion and the read-back, so both cover the same tables.
    const char* const tabelasPDV[] = {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"};
    try {
        // a removal whose commit's answer was lost is read back: no row of the station is left
        funcoes::EmTransacaoConferida(db_, [&] {
            for (const char* t : tabelasPDV)
                funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE estacao = :wEst").arg(QLatin1String(t)),
                                    {{QStringLiteral(":wEst"), estacao_}}, db_);
        }, [&] {
            for (const char* t : tabelasPDV)
                if (funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE estacao = :wEst)").arg(QLatin1String(t)),
                                      {{QStringLiteral(":wEst"), estacao_}}, db_)
                        .toBool())
                    return false;
            return true;
        });
    } catch (const std::exception&) {
        // Returns before Cancelar, so edits in progress survive a failed removal.
        return false;
    }
    Cancelar();
    return true;
}

}  // namespace parametroscaixa
