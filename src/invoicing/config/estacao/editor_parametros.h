#pragma once
// The fiscal parameters form's rules without its window: it edits a copy of the station's row and
// of its checkout logo; "Confirmar" checks, writes both by their key (estacao, loja), the changed
// columns only, in one transaction, then re-applies the configuration once; "Cancelar" drops the
// copy. Secrets are shown masked, kept unless retyped, and written protected. A new company takes
// its store number under an advisory lock at the confirm, and its CNPJ is compared by its digits.

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>

namespace fiscalconfig {

// The columns of parametros_nota that hold secrets (stored protected, never shown).
const QStringList& ColunasSecretas();

class TEditorParametrosNFE {
public:
    TEditorParametrosNFE(QSqlDatabase db, int estacao);

    // Loads the station's row of that store (a new row carrying the station's number when none).
    void Abrir(int loja);
    // A new company: a copy of the station's first row without its identity, its store taken at the confirm.
    void NovaEmpresa();
    bool Nova() const { return nova_; }
    int Loja() const { return loja_; }

    QSqlDatabase Banco() const { return db_; }
    int Estacao() const { return estacao_; }
    QVariant Valor(const QString& coluna) const;
    // The row as edited (a secret typed and not yet saved in clear, one not retyped as stored).
    QVariantMap Linha() const { return atual_; }
    // The column's type (QMetaType id) as the table declares it.
    int Tipo(const QString& coluna) const;
    // A secret is stored for the column.
    bool SegredoGuardado(const QString& coluna) const;
    // A secret reads as empty: the form shows a mask; typing one replaces it.
    void Definir(const QString& coluna, const QVariant& valor);
    QByteArray Logo() const { return logo_; }
    void DefinirLogo(const QByteArray& jpeg);
    bool Alterado() const;

    // Checks and writes; the message to show when refused (empty when written). `atualizar` runs once
    // after the commit.
    QString Confirmar(const std::function<void()>& atualizar = {});
    void Cancelar();

private:
    QSqlDatabase db_;
    int estacao_ = 0, loja_ = 1;
    bool nova_ = false;
    QVariantMap original_, atual_;
    std::map<QString, int> tipos_;
    QByteArray logoOriginal_, logo_;
};

// The checkout logo: the JPEG file fitted into 519 x 245 (halves rounded to even) and encoded as
// JPEG. Throws with the reader's reason when the file is not a picture.
QByteArray RedimensionaFoto(const QString& arquivo);
// The size the picture of that size takes in the box.
struct TamanhoFoto {
    int largura = 0, altura = 0;
};
TamanhoFoto TamanhoNaCaixa(int largura, int altura);

// The partner page's lock: the code and password checked against the salted hash of the
// installation's settings ("Parceiro/Acesso"; none: always locked); after five failures it
// refuses for a pause.
class TAcessoParceiro {
public:
    std::function<qint64()> agoraMs;  // the clock (milliseconds)
    TAcessoParceiro();
    // Stores the hash of code + password (the installation's set-up).
    static void Definir(const QString& codigo, const QString& senha);
    // "" when unlocked; else the message to show.
    QString Entrar(const QString& codigo, const QString& senha);
    bool Liberado() const { return liberado_; }
    static constexpr int kTentativas = 5;
    static constexpr qint64 kPausaMs = 30000;

private:
    bool liberado_ = false;
    int falhas_ = 0;
    qint64 ate_ = 0;
};

// The database programs' folder: accepted only when it holds pg_dump (a program the backup runs).
bool CaminhoPostgresValido(const QString& pasta);

// The SAT commands of the form: success only on the device's code (04000 activation, 13000
// association); otherwise the code and the device's text.
QString ResultadoComandoSAT(const QString& resposta, int codigoSucesso, const QString& sucesso, const QString& erro);

}  // namespace fiscalconfig
