#pragma once
// TNFeRTXT (unit pcnNFeRTXT): reads one NF-e written as a TXT interchange file (one record per line,
// fields separated by "|", the layout of pcnlayouttxt) into a TNFe.
//
// The reading builds a new document, copied into the given one only when the whole file was read:
// a file of several documents, one without its version line, a record before the record that creates
// its parent, a field its format cannot read or a file lacking what every NF-e has (B, C with C02 or
// C02A, C05, H with I, W02, X) raises Exception naming the line, the record and the field, and the
// document stays as it was.

#include "fiscal/framework/tipocampo.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class TNFeRTXT {
public:
    explicit TNFeRTXT(TNFe *AOwner);
    ~TNFeRTXT();
    TNFeRTXT(const TNFeRTXT &) = delete;
    TNFeRTXT &operator=(const TNFeRTXT &) = delete;

    TNFe &NFe() { return *FNFe; }
    QStringList &ConteudoArquivo() { return FConteudoArquivo; }
    const QStringList &LayoutArquivoTXT() const { return FLayoutArquivoTXT; }
    const QString &Registro() const { return FRegistro; }
    const QString &ID() const { return FID; }

    // False when no file exists at the path; else loads its lines (byte-order mark, else UTF-8 when
    // the bytes are valid UTF-8, else Windows-1252).
    bool CarregarArquivo(const QString &CaminhoArquivo);
    void CarregarBytes(const QByteArray &bytes);

    // False when the lines are not an NF-e TXT file of a known version; true when every record was
    // read; errors raise Exception.
    bool LerTxt();
    void LerRegistro(const QString &Registro);
    QVariant LerCampo(TpcnTipoCampo Tipo, const QString &TAG);
    QString RetornarConteudoTag(const QString &TAG) const;
    static int LocalizarPosicaoTAG(const QString &TAG, const QString &Conteudo);

private:
    // What the reading has seen, for the checks of the parents and of the whole document.
    struct Estado {
        int linha = 0;
        QSet<QString> vistos;
        bool itemSemI = false;
    };
    void aplicar(TNFe &nfe, Estado &e);

    TNFe *FNFe;
    QStringList FConteudoArquivo;
    QStringList FLayoutArquivoTXT;
    QHash<QString, QString> FTemplates; // record identifier -> template (text after ">")
    QString FRegistro;
    QString FID;
    TNFe *FAlvo = nullptr; // the document the records go into while LerTxt runs
    Estado *FEstado = nullptr;
};
