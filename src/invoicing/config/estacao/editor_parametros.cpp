/*
 * Edits one station-and-store row of parametros_nota as two maps: original_ holds what was read,
 * atual_ holds what is being typed, and the difference between them decides what is written. Abrir
 * or NovaEmpresa fills both, Definir changes atual_, and Confirmar inserts or updates in one
 * transaction, then reads the row again so that the maps match the table. The checkout logo
 * travels beside the maps in its own pair of fields. The rest of the code stands apart from the
 * editor: fitting the logo picture, the partner lock, the pg_dump folder check and the reading of
 * SAT answers.
 */
#include "invoicing/config/estacao/editor_parametros.h"

#include "platform/virautil.h"
#include "platform/acesso/senhas.h"
#include "platform/exception.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/parametros/ligacoes.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace fiscalconfig {

namespace {

bool secretaEditor(const QString& coluna) { return ColunasSecretas().contains(coluna.toLower()); }

using parametros::Mudou;

QVariantMap linhaEditor(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p, bool* achou,
                        std::map<QString, int>* tipos = nullptr)
{
    // The record describes the columns even when no row came back, so the map then holds each
    // column name with a null value. Definir relies on this: it tells a real column by its key in
    // the map, also for a row that does not exist yet.
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
    QVariantMap m;
    const bool tem = q.next();
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        m.insert(r.fieldName(i).toLower(), tem ? r.value(i) : QVariant());
        if (tipos) (*tipos)[r.fieldName(i).toLower()] = r.field(i).metaType().id();
    }
    if (achou) *achou = tem;
    return m;
}

}  // namespace

// Names must be written in lower case here, because the lookup lowers the column first. A name in
// this list makes Valor hide the stored value, Definir keep it when left blank, and Confirmar
// protect a typed one.
const QStringList& ColunasSecretas()
{
    static const QStringList c = {
        QStringLiteral("certificado_senha"),     QStringLiteral("nfse_senha_certificado"), QStringLiteral("email_pass"),
        QStringLiteral("proxy_pass"),            QStringLiteral("csc_nfce"),               QStringLiteral("sat_codigo_ativacao"),
        QStringLiteral("sat_senhapppoe"),        QStringLiteral("sat_senhawifi"),          QStringLiteral("backup_senha"),
        QStringLiteral("autologin_usersenha"),   QStringLiteral("farmaciapopular_senha"), QStringLiteral("senha_transmissao"),
        QStringLiteral("senha_inventario")};
    return c;
}

// Loads nothing: until Abrir or NovaEmpresa runs the maps are empty, and Definir throws for
// whatever column it is given.
TEditorParametrosNFE::TEditorParametrosNFE(QSqlDatabase db, int estacao) : db_(db), estacao_(estacao) {}

void TEditorParametrosNFE::Abrir(int loja)
{
    bool achou = false;
    original_ = linhaEditor(db_, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE AND loja = :wL"),
                            {{QStringLiteral(":wE"), estacao_}, {QStringLiteral(":wL"), loja}}, &achou, &tipos_);
    nova_ = !achou;
    loja_ = loja;
    if (nova_) {
        original_.insert(QStringLiteral("estacao"), estacao_);
        original_.insert(QStringLiteral("loja"), loja);
    }
    // The picture leaves the map so that the column loops in Confirmar never meet it; it is
    // compared and bound separately, as :pLogo.
    logoOriginal_ = original_.value(QStringLiteral("logo_pdv")).toByteArray();
    original_.remove(QStringLiteral("logo_pdv"));
    atual_ = original_;
    logo_ = logoOriginal_;
}

void TEditorParametrosNFE::NovaEmpresa()
{
    bool achou = false;
    QVariantMap base = linhaEditor(db_, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE ORDER BY loja LIMIT 1"),
                                   {{QStringLiteral(":wE"), estacao_}}, &achou);
    base.remove(QStringLiteral("logo_pdv"));
    // Blanks just the columns the table really has. Inserting a missing one would add its key to
    // the map, and Definir would then accept a column that does not exist.
    for (const char* c : {"certificado_caminho", "codigo_empresa", "emitente_pessoa", "emitente_cnpj", "emitente_razaosocial",
                          "emitente_nomefantasia", "emitente_ie", "emitente_im", "emitente_cnae"})
        if (base.contains(QLatin1String(c))) base.insert(QLatin1String(c), QVariant());
    base.insert(QStringLiteral("estacao"), estacao_);
    base.insert(QStringLiteral("loja"), QVariant());  // taken at the confirm
    // Nothing typed yet is "changed": the copy itself is what a new company starts with.
    original_ = base;
    atual_ = base;
    nova_ = true;
    // Zero marks a store number still to be assigned: Alterado reports a change because of it, and
    // Confirmar draws a number from the sequence.
    loja_ = 0;
    logoOriginal_.clear();
    logo_.clear();
}

QVariant TEditorParametrosNFE::Valor(const QString& coluna) const
{
    const QString c = coluna.toLower();
    // An untouched secret reads as an empty string because the map holds it in its stored,
    // protected form; one typed in this session is returned as typed.
    if (secretaEditor(c)) return !Mudou(atual_.value(c), original_.value(c)) ? QVariant(QString()) : atual_.value(c);
    return atual_.value(c);
}

void TEditorParametrosNFE::Definir(const QString& coluna, const QVariant& valor)
{
    const QString c = coluna.toLower();
    if (!original_.contains(c)) throw ::Exception(QStringLiteral("A tabela PARAMETROS_NOTA não tem a coluna %1.").arg(coluna));
    // A secret left blank keeps what is stored.
    if (secretaEditor(c) && valor.toString().isEmpty()) {
        atual_.insert(c, original_.value(c));
        return;
    }
    atual_.insert(c, valor);
}

int TEditorParametrosNFE::Tipo(const QString& coluna) const
{
    // Abrir is what fills the types; a column it has not seen is treated as text.
    const auto it = tipos_.find(coluna.toLower());
    return it == tipos_.end() ? QMetaType::QString : it->second;
}

bool TEditorParametrosNFE::SegredoGuardado(const QString& coluna) const
{
    // Looks at original_, so a secret typed but not yet confirmed does not count, while one copied
    // by NovaEmpresa does.
    return !original_.value(coluna.toLower()).toString().isEmpty();
}

void TEditorParametrosNFE::DefinirLogo(const QByteArray& jpeg) { logo_ = jpeg; }

bool TEditorParametrosNFE::Alterado() const
{
    return Mudou(atual_, original_) || logo_ != logoOriginal_ || (nova_ && loja_ == 0);
}

void TEditorParametrosNFE::Cancelar()
{
    atual_ = original_;
    logo_ = logoOriginal_;
}

QString TEditorParametrosNFE::Confirmar(const std::function<void()>& atualizar)
{
    QStringList colunas;
    // The names are joined into the SQL text, where they cannot be bound as values, so each must
    // pass as a valid identifier.
    for (auto it = atual_.cbegin(); it != atual_.cend(); ++it)
        if ((nova_ || Mudou(it.value(), original_.value(it.key()))) && funcoes::IdentificadorValido(it.key()))
            colunas << it.key();
    const bool logoMudou = logo_ != logoOriginal_;
    // The backup runs a program from this folder: only one that holds pg_dump is taken.
    const QString pg = atual_.value(QStringLiteral("caminho_postgres")).toString().trimmed();
    // Checked only when the folder was changed, so an old path does not block saving other fields.
    // An empty path is accepted.
    if (Mudou(atual_.value(QStringLiteral("caminho_postgres")), original_.value(QStringLiteral("caminho_postgres")))) {
        if (!pg.isEmpty() && !CaminhoPostgresValido(pg))
            return QStringLiteral("A pasta %1 não contém o programa pg_dump do PostgreSQL.").arg(pg);
        qInfo("Pasta dos programas do PostgreSQL alterada para %s (estação %d).", qUtf8Printable(pg), estacao_);
    }
    // Past this point an existing row has at least one changed column or a new logo, so the SET
    // list of the UPDATE cannot be empty.
    if (colunas.isEmpty() && !logoMudou && !nova_) return {};
    QString recusa;
    funcoes::EmTransacao(db_, [&] {
        recusa.clear();
        if (nova_) {
            // One store number per company, whichever station adds it.
            funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('parametros_nota.loja'))"), {}, db_);
            // The search runs after the lock is taken, and the lock lasts until the transaction
            // ends, so two sessions cannot both find the CNPJ free and insert it. Both sides are
            // reduced to digits: 12.345.678/0001-95 in the table matches 12345678000195 typed. A
            // blank CNPJ skips the search.
            const QString cnpj = VIRaUtil::OnlyNumber(atual_.value(QStringLiteral("emitente_cnpj")).toString());
            if (!cnpj.isEmpty() &&
                funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM parametros_nota WHERE estacao = :wE AND "
                                                 "regexp_replace(coalesce(emitente_cnpj, ''), '\\D', '', 'g') = :wCNPJ"),
                                  {{QStringLiteral(":wE"), estacao_}, {QStringLiteral(":wCNPJ"), cnpj}}, db_)
                    .isValid()) {
                recusa = QStringLiteral("Essa empresa já foi cadastrada, impossível continuar!");
                return;
            }
            // A number given to Abrir is kept; only the zero left by NovaEmpresa takes the next
            // one.
            if (loja_ == 0)
                loja_ = TBancoDados::GeraSequencia(db_, QStringLiteral("parametros_nota"), QStringLiteral("loja"),
                                                   std::nullopt);
            atual_.insert(QStringLiteral("loja"), loja_);
            QStringList nomes, marcas;
            funcoes::Parametros p;
            int n = 0;
            for (auto it = atual_.cbegin(); it != atual_.cend(); ++it) {
                // Null columns stay out of the INSERT, so the table's own defaults apply to them.
                if (it.value().isNull() || !funcoes::IdentificadorValido(it.key())) continue;
                nomes << it.key();
                marcas << QStringLiteral(":p%1").arg(n);
                // Secrets copied from another row are already protected and go in as they are;
                // protecting them again would make them unreadable. Only one that differs from the
                // copy was typed in clear. The counter moves here, after the marker used it, so
                // name and value share a number (:p0 with :p0).
                p.emplace_back(QStringLiteral(":p%1").arg(n++),
                               secretaEditor(it.key()) && Mudou(it.value(), original_.value(it.key()))
                                   ? QVariant(platform::Segredos::proteger(it.value().toString()))
                                   : it.value());
            }
            if (!logo_.isEmpty()) {
                nomes << QStringLiteral("logo_pdv");
                marcas << QStringLiteral(":pLogo");
                p.emplace_back(QStringLiteral(":pLogo"), logo_);
            }
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (%1) VALUES (%2)")
                                    .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                p, db_);
            return;
        }
        QStringList sets;
        funcoes::Parametros p;
        int n = 0;
        for (const QString& c : colunas) {
            sets << QStringLiteral("%1 = :p%2").arg(c).arg(n);
            // Each column here differs from the stored row, so a secret among them is clear text
            // and must be protected before it is bound.
            const QVariant v = atual_.value(c);
            p.emplace_back(QStringLiteral(":p%1").arg(n++),
                           secretaEditor(c) && !v.toString().isEmpty() ? QVariant(platform::Segredos::proteger(v.toString())) : v);
        }
        if (logoMudou) {
            sets << QStringLiteral("logo_pdv = :pLogo");
            // An emptied logo is bound as a null of the byte-array type, which clears the column.
            p.emplace_back(QStringLiteral(":pLogo"), logo_.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(logo_));
        }
        p.emplace_back(QStringLiteral(":wE"), estacao_);
        p.emplace_back(QStringLiteral(":wL"), loja_);
        QSqlQuery q(db_);
        funcoes::Executa(q, QStringLiteral("UPDATE parametros_nota SET %1 WHERE estacao = :wE AND loja = :wL RETURNING loja")
                                .arg(sets.join(QStringLiteral(", "))),
                         p);
        // RETURNING yields a row only if the UPDATE found one, so a row deleted meanwhile raises
        // an error instead of passing as saved.
        if (!q.next())
            throw ::Exception(QStringLiteral("Os parâmetros da estação %1, loja %2, não foram encontrados para gravar.")
                                          .arg(estacao_)
                                          .arg(loja_));
    });
    if (!recusa.isEmpty()) return recusa;
    nova_ = false;
    // Reading back replaces typed secrets with their protected form, so a second Confirmar finds
    // no change and does not protect them twice.
    Abrir(loja_);
    if (atualizar) atualizar();
    return {};
}

TamanhoFoto TamanhoNaCaixa(int largura, int altura)
{
    // Single precision and halves to even, as the box's own arithmetic.
    const float r = float(largura) / float(altura);
    // The box is 519 wide by 245 high, a ratio of about 2.118. A wider picture fills the width:
    // 1000 x 200 has ratio 5 and becomes 519 x 104. Others fill the height: 800 x 600 becomes 327
    // x 245. Small pictures are enlarged too: 100 x 50 becomes 490 x 245.
    if (r > 519.0f / 245.0f) return {519, int(std::nearbyint(519.0f / r))};
    return {int(std::nearbyint(245.0f * r)), 245};
}

QByteArray RedimensionaFoto(const QString& arquivo)
{
    QImageReader leitor(arquivo, "JPEG");
    QImage img;
    if (!leitor.read(&img)) throw ::Exception(leitor.errorString());
    const TamanhoFoto t = TamanhoNaCaixa(img.width(), img.height());
    // The target size already keeps the proportions, so the scaling may ignore them and give
    // exactly that size.
    const QImage alvo = img.scaled(t.largura, t.altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    if (!alvo.save(&b, "JPEG")) throw ::Exception(QStringLiteral("Não foi possível gravar a imagem."));
    return jpeg;
}

TAcessoParceiro::TAcessoParceiro() : agoraMs([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void TAcessoParceiro::Definir(const QString& codigo, const QString& senha)
{
    // The line break keeps the two parts distinct: "ab" with "c" does not hash the same text as
    // "a" with "bc". Entrar must join them in the same way.
    platform::Settings::setValue(QStringLiteral("Parceiro"), QStringLiteral("Acesso"),
                                 platform::Senhas::gerar(codigo + QLatin1Char('\n') + senha));
}

QString TAcessoParceiro::Entrar(const QString& codigo, const QString& senha)
{
    const QString errado = QStringLiteral("Código do Parceiro ou Senha incorreto");
    // During the pause the password is not looked at and the attempt is not counted.
    if (agoraMs() < ate_) return QStringLiteral("Muitas tentativas incorretas. Aguarde alguns segundos e tente de novo.");
    const QString hash = platform::Settings::value(QStringLiteral("Parceiro"), QStringLiteral("Acesso")).toString();
    // No access configured for the installation: the page stays locked.
    if (platform::Senhas::marcada(hash) && platform::Senhas::conferir(codigo + QLatin1Char('\n') + senha, hash)) {
        liberado_ = true;
        falhas_ = 0;
        return {};
    }
    // The fifth failure in a row starts the 30-second pause but still answers with the ordinary
    // message; the next attempt gets the waiting one. The count restarts at zero, so five more
    // failures are needed after the pause.
    if (++falhas_ >= kTentativas) {
        falhas_ = 0;
        ate_ = agoraMs() + kPausaMs;
    }
    return errado;
}

bool CaminhoPostgresValido(const QString& pasta)
{
    const QFileInfo f(QDir(pasta).filePath(QStringLiteral("pg_dump")));
    // The blank test matters because an empty folder would make the path relative, and a pg_dump
    // in the current directory would be accepted.
    return !pasta.trimmed().isEmpty() && f.isFile() && f.isExecutable();
}

QString ResultadoComandoSAT(const QString& resposta, int codigoSucesso, const QString& sucesso, const QString& erro)
{
    const QStringList campos = resposta.split(QLatin1Char('|'));
    // The second field is read as a decimal number, so "04000" matches a codigoSucesso of 4000;
    // written as 04000 in C++ it would be octal, 2048. A short answer gives code 0 and empty texts
    // in the message instead of failing.
    const int codigo = campos.value(1).toInt();
    if (codigo == codigoSucesso) return sucesso;
    return QStringLiteral("%1: %2 - %3").arg(erro, campos.value(1), campos.value(2));
}

}  // namespace fiscalconfig
