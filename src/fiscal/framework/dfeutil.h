#pragma once

// Access key, document codes and small document utilities.
//
// GerarChaveAcesso refuses a part that does not fit its width (a number of 10 digits, a series of 4,
// a CNPJ of 15 ...): it returns an empty key and, when `alertas` is given, appends one Portuguese alert
// per refused part, which the document writer passes on to its TGerador::wAlerta.
//
// The random numeric code is drawn from OpenSSL's RAND_bytes, or from the source set with
// SetDFeRandomSource (tests); a failing source raises DURIvOReDedodadur.

#include "platform/datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

#include <functional>

// Fills `len` bytes; returns false when it cannot.
using TDFeRandomSource = std::function<bool(unsigned char *buf, int len)>;
// Replaces the process-wide source (an empty function restores the system's secure generator). Thread-safe.
void SetDFeRandomSource(TDFeRandomSource source);

QString GerarChaveAcesso(int AUF, const TDateTime &ADataEmissao, const QString &ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo = 55, int ACodSite = -1,
                         QStringList *alertas = nullptr);
bool GerarDigito(int &digito, const QString &chave);
bool ValidarChave(const QString &chave);
QString ExtrairModeloChaveAcesso(const QString &chave);
int ExtrairUFChaveAcesso(const QString &chave);
QString ExtrairCNPJCPFChaveAcesso(const QString &chave);
int ExtrairSerieChaveAcesso(const QString &chave);
int ExtrairCodigoChaveAcesso(const QString &chave);
int ExtrairTipoEmissaoChaveAcesso(const QString &chave);
int ExtrairDigitoChaveAcesso(const QString &chave);

int GerarCodigoDFe(int numeroDoc, int digitos = 8);
int GerarCodigoDFe(int numeroDoc, int digitos, const TDFeRandomSource &source);
bool ValidarCodigoDFe(int codigo, int numeroDoc, int digitos = 8);

QString FormatarChaveAcesso(const QString &chave);
QString FormatarNumeroDocumentoFiscal(const QString &numero);
// `anoAtual` 0 means the current year.
bool ValidaRE(const QString &re, int anoAtual = 0);
bool ValidaDrawback(const QString &drawback, int anoAtual = 0);
bool ValidaRECOPI(const QString &recopi);
bool ValidaNVE(const QString &nve);
bool XmlEstaAssinado(const QString &xml);
// True when the text holds a signature with a value: an empty signature template (what a writer
// leaves for the signer to fill) is no signature.
bool XmlTemAssinaturaPreenchida(const QByteArray &xml);
// The gzip stream (RFC 1952) of the bytes, as the compressed service messages carry them; raises
// DURIvOReDedodadur "Erro ao compactar o lote." when zlib fails.
QByteArray CompactarGzip(const QByteArray &dados);

// Municipality table: lines "code;UF;name" (UTF-8) in the file "VIRaIBGE.txt" of the folder (the
// program's folder when none is given). A missing or unreadable file is a failure of the look-up.
void ObterNomeMunicipio(int codigo, QString &uf, QString &nome, const QString &pasta = QString(),
                        bool gerarException = false);
int ObterCodigoMunicipio(const QString &nome, const QString &uf, const QString &pasta = QString());

QString CalcularHashCSRT(const QString &csrt, const QString &chave);
QString ObterDFeXML(const QString &xml, const QString &elemento, const QString &namespaceUri);

// Empties the stream (a buffer from its start; another device opened for writing when closed) and
// writes the bytes into it; false when the stream takes fewer of them or, for a file, when they did
// not all reach it (a buffered write the disk cut short shows only when it goes out).
bool GravarEmStreamVazio(QIODevice &AStream, const QByteArray &ADados);
// Why a stream did not take its bytes, as the user is told: a file by its name and what to check.
QString MotivoStreamNaoGravado(const QIODevice &AStream);
