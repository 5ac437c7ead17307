#include "cash/parametros/editor_parametros.h"

#include "platform/currency.h"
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

QString chaveSegredo(const QString& tabela, const QString& coluna) { return tabela + QLatin1Char('.') + coluna; }

// Column names come from the declared pages and are checked against the table's own columns; quoted,
// since one of them carries a letter outside ASCII.
QString ident(const QString& nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

bool inteiro(int tipo)
{
    return tipo == QMetaType::Int || tipo == QMetaType::UInt || tipo == QMetaType::LongLong ||
           tipo == QMetaType::ULongLong || tipo == QMetaType::Short || tipo == QMetaType::UShort;
}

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

// The value bound for a column of that type: an empty text is null; a whole-number column takes
// the number of its text.
QVariant paraColuna(const QVariant& v, int tipo)
{
    if (v.isNull()) return v;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && tipo != QMetaType::QString)
        return QVariant();
    if (inteiro(tipo) && v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    return v;
}

bool marcado(const QVariant& v)
{
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
}

}  // namespace

EditorParametros::EditorParametros(QSqlDatabase db, int estacao, const std::vector<Pagina>& paginas, shell::TDMGerais* dm)
    : impressoras([] {
          QStringList l;
          funcoes::ListaImpressorasWindows(l);
          return l;
      }),
      db_(db), estacao_(estacao), paginas_(paginas), dm_(dm)
{
}

QStringList EditorParametros::tabelas() const
{
    QStringList t;
    for (const Pagina& p : paginas_)
        if (!t.contains(p.Tabela())) t << p.Tabela();
    return t;
}

void EditorParametros::Abrir()
{
    linhas_.clear();
    segredos_.clear();
    for (const QString& t : tabelas()) {
        Linha l;
        QSqlQuery q(db_);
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
                l.original.insert(QStringLiteral("estacao"), estacao_);
                l.atual = l.original;
                linhas_[t] = std::move(l);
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
                funcoes::CancelaTransaction(db_);
                funcoes::AbreTransaction(db_);
                QSqlQuery v(db_);
                funcoes::Executa(v, QStringLiteral("SELECT * FROM %1 WHERE false").arg(t));
                l.original = registroComoMapa(v.record(), &l.tipos);
                l.original.insert(QStringLiteral("estacao"), estacao_);
            }
            funcoes::CancelaTransaction(db_);
        }
        l.atual = l.original;
        linhas_[t] = std::move(l);
    }
    // What the form gives a new row.
    for (const Pagina& p : paginas_) {
        Linha& l = linhas_[p.Tabela()];
        if (!l.nova) continue;
        for (const Ligacao& c : p.campos)
            if (c.novo) l.atual.insert(c.Coluna(), QString::fromUtf8(c.novo));
    }
}

bool EditorParametros::Nova(const QString& tabela) const
{
    const auto it = linhas_.find(tabela.toLower());
    return it != linhas_.end() && it->second.nova;
}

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

QVariant EditorParametros::Armazenado(const QString& tabela, const QString& coluna) const
{
    const auto it = linhas_.find(tabela.toLower());
    if (it == linhas_.end()) return {};
    return it->second.atual.value(coluna.toLower());
}

bool EditorParametros::SegredoGuardado(const QString& tabela, const QString& coluna) const
{
    return !Armazenado(tabela, coluna).toString().isEmpty() || segredos_.count(chaveSegredo(tabela.toLower(), coluna.toLower()));
}

QVariant EditorParametros::Valor(const QString& tabela, const Ligacao& l) const
{
    const QVariant v = Armazenado(tabela, l.Coluna());
    switch (l.codificacao) {
    case Codificacao::SimNao:
    case Codificacao::Booleano: return marcado(v);
    case Codificacao::IN: return v.toString().trimmed().toUpper() == QLatin1String("I");
    case Codificacao::PV: return v.toString().trimmed().toUpper() == QLatin1String("P");
    case Codificacao::Valor: return l.LegendaDoValor(v.toString());
    case Codificacao::CodigoDois: {
        const QString codigo = v.toString().left(2);
        for (const QString& i : l.Itens())
            if (!codigo.isEmpty() && i.startsWith(codigo)) return i;
        return QString();
    }
    case Codificacao::Protegido: return QString();
    case Codificacao::Item: return v.isNull() ? QString() : v.toString();
    case Codificacao::Direto: break;
    }
    switch (l.controle) {
    case Controle::Inteiro: return v.isNull() || v.toString().isEmpty() ? QVariant() : QVariant(v.toInt());
    case Controle::Valor: return v.isNull() ? QString() : Currency::fromString(v.toString()).toString(2);
    case Controle::Imagem: return v.toByteArray();
    default: return v.isNull() ? QString() : v.toString();
    }
}

QString EditorParametros::Definir(const QString& tabela, const Ligacao& l, const QVariant& valor)
{
    const QString t = tabela.toLower(), c = l.Coluna();
    const auto it = linhas_.find(t);
    if (it == linhas_.end() || !it->second.atual.contains(c))
        throw Exception(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(tabela, c));
    QVariantMap& linha = it->second.atual;
    const int tipo = it->second.tipos[c];
    QString recusa;
    switch (l.codificacao) {
    case Codificacao::SimNao: linha.insert(c, valor.toBool() ? QStringLiteral("S") : QStringLiteral("N")); break;
    case Codificacao::Booleano: linha.insert(c, valor.toBool()); break;
    case Codificacao::IN: linha.insert(c, valor.toBool() ? QStringLiteral("I") : QStringLiteral("N")); break;
    case Codificacao::PV: linha.insert(c, valor.toBool() ? QStringLiteral("P") : QStringLiteral("V")); break;
    case Codificacao::Valor: linha.insert(c, paraColuna(l.ValorDaLegenda(valor.toString()), tipo)); break;
    case Codificacao::CodigoDois: linha.insert(c, valor.toString().left(2)); break;
    case Codificacao::Item: linha.insert(c, paraColuna(valor.toString(), tipo)); break;
    case Codificacao::Protegido:
        // A secret left blank keeps what is stored.
        if (!valor.toString().isEmpty()) segredos_[chaveSegredo(t, c)] = valor.toString();
        break;
    case Codificacao::Direto:
        switch (l.controle) {
        case Controle::Digitos: {
            QString s;
            for (const QChar ch : valor.toString())
                if (ch.isDigit()) s += ch;
            linha.insert(c, paraColuna(l.tamanho > 0 ? s.left(l.tamanho) : s, tipo));
            break;
        }
        case Controle::Valor:
            linha.insert(c, valor.toString().trimmed().isEmpty() ? QVariant()
                                                                 : QVariant(Currency::fromString(valor.toString()).toString(2)));
            break;
        case Controle::Inteiro: linha.insert(c, valor.isNull() ? QVariant() : paraColuna(valor.toString(), tipo)); break;
        case Controle::Imagem: linha.insert(c, valor.toByteArray().isEmpty() ? QVariant() : QVariant(valor.toByteArray())); break;
        case Controle::Codigo: {
            const QString codigo = valor.toString().trimmed();
            const QString tabelaCodigo = QString::fromLatin1(l.itens);
            if (!codigo.isEmpty() && funcoes::IdentificadorValido(tabelaCodigo) &&
                !funcoes::ValorSQL(QStringLiteral("SELECT nome FROM %1 WHERE codigo = :nCod").arg(tabelaCodigo),
                                   {{QStringLiteral(":nCod"), codigo.toLongLong()}}, db_)
                     .isValid()) {
                linha.insert(c, QVariant());
                recusa = QStringLiteral("Código não encontrado!");
                break;
            }
            linha.insert(c, paraColuna(codigo, tipo));
            break;
        }
        default: {
            const QString s = valor.toString();
            linha.insert(c, paraColuna(l.tamanho > 0 ? s.left(l.tamanho) : s, tipo));
        }
        }
        break;
    }
    aplicarRegras(t, c);
    return recusa;
}

void EditorParametros::aplicarRegras(const QString& tabela, const QString& coluna)
{
    if (tabela != QLatin1String("parametros_venda")) return;
    Linha& l = linhas_[tabela];
    // A mechanic or an electrician, never both.
    if (coluna == QLatin1String("incluir_mecanico") && marcado(l.atual.value(coluna)))
        l.atual.insert(QStringLiteral("incluir_eletricista"), QStringLiteral("N"));
    if (coluna == QLatin1String("incluir_eletricista") && marcado(l.atual.value(coluna)))
        l.atual.insert(QStringLiteral("incluir_mecanico"), QStringLiteral("N"));
    // A second copy printed as an order is always asked for.
    if (marcado(l.atual.value(QStringLiteral("segunda_via_pedido"))))
        l.atual.insert(QStringLiteral("pergunta_imprimir_segunda_via"), true);
}

bool EditorParametros::Habilitado(const QString& tabela, const QString& coluna) const
{
    const QString t = tabela.toLower(), c = coluna.toLower();
    auto caixa = [&](const char* outra) { return marcado(Armazenado(t, QLatin1String(outra))); };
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

QString EditorParametros::Prefixo(const QString& tabela, const QString& coluna) const
{
    if (tabela.toLower() != QLatin1String("parametros_boleto")) return {};
    if (coluna.toLower() == QLatin1String("valor_porc_desconto") &&
        marcado(Armazenado(tabela, QStringLiteral("desconto_em_reais"))))
        return QStringLiteral("R$ ");
    return QStringLiteral("% ");
}

QStringList EditorParametros::Itens(const Ligacao& l) const
{
    switch (l.controle) {
    case Controle::Impressora: return impressoras ? impressoras() : QStringList();
    case Controle::Parcelamento: {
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

bool EditorParametros::Alterado() const
{
    if (!segredos_.empty()) return true;
    for (const auto& [t, l] : linhas_)
        if (l.nova || l.atual != l.original) return true;
    return false;
}

void EditorParametros::gravarLinha(const QString& tabela)
{
    Linha& l = linhas_[tabela];
    QStringList colunas;
    funcoes::Parametros p;
    int n = 0;
    auto valorDe = [&](const QString& c) -> QVariant {
        const auto s = segredos_.find(chaveSegredo(tabela, c));
        if (s != segredos_.end()) return platform::Segredos::proteger(s->second);
        return paraColuna(l.atual.value(c), l.tipos[c]);
    };
    for (auto it = l.atual.cbegin(); it != l.atual.cend(); ++it) {
        const QString& c = it.key();
        if (c == QLatin1String("estacao")) continue;
        if (it.value() == l.original.value(c) && !segredos_.count(chaveSegredo(tabela, c))) continue;
        colunas << c;
    }
    if (l.nova) {
        QStringList marcas{QStringLiteral(":pEst")};
        p.emplace_back(QStringLiteral(":pEst"), estacao_);
        for (const QString& c : colunas) {
            marcas << QStringLiteral(":p%1").arg(n);
            p.emplace_back(QStringLiteral(":p%1").arg(n++), valorDe(c));
        }
        QStringList nomes{QStringLiteral("estacao")};
        for (const QString& c : colunas) nomes << ident(c);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                            p, db_);
        return;
    }
    if (colunas.isEmpty()) return;
    QStringList sets;
    for (const QString& c : colunas) {
        sets << QStringLiteral("%1 = :p%2").arg(ident(c)).arg(n);
        p.emplace_back(QStringLiteral(":p%1").arg(n++), valorDe(c));
    }
    p.emplace_back(QStringLiteral(":wEst"), estacao_);
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("UPDATE %1 SET %2 WHERE estacao = :wEst RETURNING estacao")
                            .arg(tabela, sets.join(QStringLiteral(", "))),
                     p);
    if (!q.next())
        throw Exception(QStringLiteral("Os parâmetros de %1 da estação %2 não foram encontrados para gravar: outra estação "
                                       "os apagou. Abra os parâmetros de novo.")
                            .arg(tabela.toUpper())
                            .arg(estacao_));
}

void EditorParametros::Confirmar()
{
    aplicarRegras(QStringLiteral("parametros_venda"), QString());
    funcoes::EmTransacao(db_, [&] {
        antesDeGravar();
        for (const QString& t : tabelas()) gravarLinha(t);
        depoisDeGravar();
    });
    // Every reader of the station's parameters sees the saved rows.
    if (dm_ && dm_->Estacao() == estacao_) {
        std::set<QString> feitos;
        for (const Pagina& p : paginas_)
            if (feitos.insert(p.Conjunto()).second)
                if (shell::ConjuntoParametros* c = dm_->Procurar(p.Conjunto())) c->Abrir(db_, estacao_);
    }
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

QString EditorCaixa::ImportarDaEstacao1()
{
    Cancelar();
    const QString lista = ColunasImportadasCaixa().join(QStringLiteral(", "));
    bool copiado = false;
    funcoes::EmTransacao(db_, [&] {
        // One copy of the station's row at a time: the insert below looks for the row first.
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('parametros_caixa'), :pEst)"),
                            {{QStringLiteral(":pEst"), estacao_}}, db_);
        QSqlQuery q(db_);
        funcoes::Executa(q,
                         QStringLiteral("UPDATE parametros_caixa SET (%1) = (SELECT %1 FROM parametros_caixa WHERE estacao = 1 "
                                        "LIMIT 1) WHERE estacao = :wEst AND EXISTS (SELECT 1 FROM parametros_caixa WHERE "
                                        "estacao = 1) RETURNING estacao")
                             .arg(lista),
                         {{QStringLiteral(":wEst"), estacao_}});
        copiado = q.next();
        if (copiado) return;
        QSqlQuery i(db_);
        funcoes::Executa(i,
                         QStringLiteral("INSERT INTO parametros_caixa (estacao, %1) SELECT :pEst, %1 FROM parametros_caixa WHERE "
                                        "estacao = 1 AND NOT EXISTS (SELECT 1 FROM parametros_caixa WHERE estacao = :pEst2) "
                                        "LIMIT 1 RETURNING estacao")
                             .arg(lista),
                         {{QStringLiteral(":pEst"), estacao_}, {QStringLiteral(":pEst2"), estacao_}});
        copiado = i.next();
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
    incluindo_ = false;
    estacao_ = estacao;
    Abrir();
}

int EditorPDV::proximaEstacao() const
{
    const int n = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(estacao), 0) + 1 FROM parametros_pdv"), {}, db_).toInt();
    return n > 0 ? n : 1;
}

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
    const int n = proximaEstacao();
    estacao_ = n;
    for (auto& [t, l] : linhas_) l.atual.insert(QStringLiteral("estacao"), n);
}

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
    try {
        funcoes::EmTransacao(db_, [&] {
            for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
                funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE estacao = :wEst").arg(QLatin1String(t)),
                                    {{QStringLiteral(":wEst"), estacao_}}, db_);
        });
    } catch (const std::exception&) {
        return false;
    }
    Cancelar();
    return true;
}

}  // namespace parametroscaixa
